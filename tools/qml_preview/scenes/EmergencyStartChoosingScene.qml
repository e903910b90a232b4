import QtQuick
import Quendra

// The one-tap start's choice: three of the five open tasks, drawn at random, with the redraw
// button and the line for a new task.
Item {
    width: 420
    height: 780

    EmergencyStartView {
        anchors.fill: parent
    }
}
