import QtQuick
import Quendra

// The break-down panel as the task detail screen shows it.
Rectangle {
    width: 400
    height: 320
    color: Theme.windowBackground

    BreakButton {
        anchors.centerIn: parent
        width: 320
        todoId: 1
    }
}
