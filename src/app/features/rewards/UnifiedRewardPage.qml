import QtQuick
import Quendra

// The rewards tab: the inventory of won rewards above the draw panel.
Item {
    id: page

    /// Room kept free at the bottom for the home screen's floating tab bar.
    property real bottomInset: 0
    readonly property alias inventory: body
    readonly property alias gachaBar: gachaBar

    objectName: "unifiedRewardPage"

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    InventoryList {
        id: body

        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: gachaBar.top
        bottomMargin: 12
    }

    GachaBottomBar {
        id: gachaBar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: page.bottomInset + 8
    }
}
