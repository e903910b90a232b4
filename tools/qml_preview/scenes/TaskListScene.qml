import QtQuick
import Quendra

// The task list page with all three sections, as the home screen's "清单" tab shows it.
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
}
