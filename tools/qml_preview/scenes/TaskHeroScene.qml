import QtQuick
import Quendra

// The task list opening its first task 300 ms after the window shows: a screenshot soon after
// catches the card's icon flying to the detail screen's header dot.
Item {
    id: scene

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
        running: scene.Window.window !== null && scene.Window.window.visible
        onTriggered: AppActions.openTodo(1)
    }
}
