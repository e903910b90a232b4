import QtQuick
import Quendra

// The template manager over the templates of TemplateViewScene.json; with "sheet" set, the
// template sheet open on the second template.
Item {
    id: scene

    property bool sheet: false

    width: 420
    height: 820

    NavigationStack {
        id: stack

        anchors.fill: parent
        rootComponent: Component {
            TodoTemplateView {}
        }
    }

    OverlayLayer {
        id: overlay
    }

    Component.onCompleted: Navigator.attach(stack, overlay.overlayItem)

    Timer {
        interval: 300
        running: scene.sheet
        onTriggered: (Navigator.currentPage as TodoTemplateView).templateState.showTemplateDialog(1)
    }
}
