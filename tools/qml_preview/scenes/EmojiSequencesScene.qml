import QtQuick
import Quendra

// The task list with joined emoji sequences (🏳️‍🌈, 1️⃣, 👨‍👩‍👧‍👦) as whole icons.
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
