import QtQuick
import Quendra

// The settings screen, tall enough to show every section and the footer.
Item {
    width: 420
    height: 1760

    NavigationStack {
        id: stack

        anchors.fill: parent
        rootComponent: Component {
            SettingView {}
        }
    }

    OverlayLayer {
        id: overlay
    }

    Component.onCompleted: Navigator.attach(stack, overlay.overlayItem)
}
