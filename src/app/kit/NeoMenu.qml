import QtQuick
import QtQuick.Controls
import Quendra

// A pop-up menu: white, corner radius 14, 1-unit border, lifted shadow. Fill it with NeoMenuItem.
Menu {
    id: menu

    topPadding: 6
    bottomPadding: 6
    onAboutToShow: Navigator.layerOpened(menu)
    onAboutToHide: Navigator.layerClosed(menu)

    background: Item {
        implicitWidth: 200

        NeoShadow {
            anchors.fill: parent
            radius: Theme.menuRadius
            shadows: NeoShadows.elevation(Theme.menuElevation)
            opaqueBox: true
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.menuRadius
            color: Theme.card
            border.width: 1
            border.color: Theme.border
        }
    }
}
