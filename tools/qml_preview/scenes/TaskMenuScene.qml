import QtQuick
import Quendra

// The task list with the menu of its first task open.
Item {
    width: 420
    height: 900

    NavigationStack {
        id: stack

        anchors.fill: parent
        rootComponent: Component {
            TaskListPage {
            }
        }
    }

    OverlayLayer {
        id: overlay
    }

    Component.onCompleted: Navigator.attach(stack, overlay.overlayItem)

    Timer {
        interval: 300
        running: true
        onTriggered: TaskDialogs.showTodoMenu(TodoCard.handleFor(1))
    }
}
