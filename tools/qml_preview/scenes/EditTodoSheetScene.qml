import QtQuick
import Quendra

// The task edit sheet for a task with notes and sub-steps.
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
        onTriggered: AppActions.showEditTodoDialog(1)
    }
}
