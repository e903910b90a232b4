import QtQuick
import Quendra

// The tips editor with the tips of TipEditScene.json (one without its acknowledgement text).
Item {
    width: 420
    height: 820

    NavigationStack {
        id: stack

        anchors.fill: parent
        rootComponent: Component {
            TipEditView {}
        }
    }

    OverlayLayer {
        id: overlay
    }

    Component.onCompleted: Navigator.attach(stack, overlay.overlayItem)
}
