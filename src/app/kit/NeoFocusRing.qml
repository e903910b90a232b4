import QtQuick
import Quendra

// The keyboard focus mark of the kit: an accent outline just outside its parent. Only keyboard
// focus should show it, so controls pass their visualFocus (or activeFocus for plain items,
// which a click never focuses). On a control filled with the accent itself the ring would melt
// into it, so such controls ask for the dark ring with a white band between the two.
Rectangle {
    id: ring

    property bool shown: false
    property real controlRadius: 12
    property color ringColor: Theme.accent
    /// A white band in the gap, keeping the ring apart from a saturated control or its shadow.
    property bool halo: false

    anchors.fill: parent
    anchors.margins: -Theme.focusRingGap
    radius: controlRadius + Theme.focusRingGap
    color: "transparent"
    border.width: Theme.focusRingWidth
    border.color: ringColor
    visible: shown
    z: 100

    Rectangle {
        anchors.fill: parent
        anchors.margins: Theme.focusRingWidth
        radius: Math.max(0, ring.radius - Theme.focusRingWidth)
        color: "transparent"
        border.width: Theme.focusRingGap - 0.5
        border.color: Theme.card
        visible: ring.halo
    }
}
