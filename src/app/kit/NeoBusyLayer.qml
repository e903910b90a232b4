import QtQuick
import QtQuick.Controls
import Quendra

// A busy layer over the whole window: 5 % black with a spinner; taps do not close it. Going back
// (Navigator.closeTopLayer / pop) does.
Popup {
    id: layer

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    onAboutToShow: Navigator.layerOpened(layer)
    onAboutToHide: Navigator.layerClosed(layer)

    background: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.05)
    }

    contentItem: Item {
        BusyIndicator {
            objectName: "busyIndicator"
            anchors.centerIn: parent
            running: layer.visible
            palette.dark: Theme.accent
        }
    }
}
