import QtQuick
import Quendra

// The one-tap start with nothing to offer (the only task waits under "以后再做"): the line for a
// new task, no cards and no redraw button.
Item {
    width: 420
    height: 780

    EmergencyStartView {
        anchors.fill: parent
    }
}
