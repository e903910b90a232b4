import QtQuick
import QtQuick.Controls
import Quendra

// Everything drawn above every screen and dialog: the notices now; the point card and the
// confetti go into `overlayItem` too (its children draw above open popups). Place it anywhere in the
// window's item tree.
Item {
    id: root

    /// The item to put overlays into; it covers the window above every popup.
    readonly property Item overlayItem: layerItem

    Item {
        id: layerItem

        objectName: "overlayLayer"
        // The window's popup overlay, known once this item is in a window.
        parent: root.Overlay.overlay
        anchors.fill: parent
        z: 1000

        NoticeHost {
            objectName: "noticeHost"
            z: 1001
            active: layerItem.parent !== null
        }
    }
}
