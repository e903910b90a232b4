import QtQuick
import Quendra

// The read-only page of a completed task with notes and nested sub-steps, the first one opened.
Item {
    width: 420
    height: 900

    NavigationStack {
        id: stack

        anchors.fill: parent
        rootComponent: Component {
            TodoDetailPage {
                todo: 1
            }
        }
    }

    OverlayLayer {
        id: overlay
    }

    Component.onCompleted: Navigator.attach(stack, overlay.overlayItem)
}
