import QtQuick
import Quendra

// The task detail screen of task 1 in a window-sized frame, for the TodoView scenes.
Item {
    readonly property alias view: view

    width: 420
    height: 820

    TodoView {
        id: view

        anchors.fill: parent
        todoId: 1
    }
}
