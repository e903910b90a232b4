import QtQuick
import Quendra

// The draw panel on its own: the balance, the two draws with their prices, the way to the pool.
Rectangle {
    width: 420
    height: 270
    color: Theme.windowBackground

    GachaBottomBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 16
    }
}
