import QtQuick
import Quendra

// The keyboard focus mark of the kit: an accent outline just outside its parent. Only keyboard
// focus should show it, so controls pass their visualFocus (or activeFocus for plain items,
// which a click never focuses).
Rectangle {
    property bool shown: false
    property real controlRadius: 12

    anchors.fill: parent
    anchors.margins: -Theme.focusRingGap
    radius: controlRadius + Theme.focusRingGap
    color: "transparent"
    border.width: Theme.focusRingWidth
    border.color: Theme.accent
    visible: shown
    z: 100
}
