pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// The won rewards, one card per text with its grade in the current pool and how many are left;
// the check button uses one up with a last celebration.
Item {
    id: inventory

    /// The list's logic (tests drive it).
    readonly property alias inventoryState: inventoryState
    property real topMargin: 16
    property real bottomMargin: 16

    objectName: "inventoryList"

    InventoryState {
        id: inventoryState

        rewardStore: RewardController
    }

    Column {
        objectName: "inventoryEmpty"
        anchors.centerIn: parent
        spacing: 12
        visible: inventoryState.empty

        NeoIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "gift"
            size: 44
            color: Theme.withAlpha(Theme.secondaryText, 0.5)
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "暂无奖品，快去抽卡吧！"
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
    }

    ListView {
        id: list

        objectName: "inventoryGroups"
        anchors.fill: parent
        visible: !inventoryState.empty
        topMargin: inventory.topMargin
        bottomMargin: inventory.bottomMargin
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: inventoryState.groups

        ScrollBar.vertical: ScrollBar {}

        delegate: NeoSurface {
            id: card

            required property int index
            required property string name
            required property int count
            required property int rarity
            required property string label

            objectName: "inventoryCard_" + index
            x: 16
            width: list.width - 32
            // Fixed: a height that follows the content loops while the list drops its cards.
            height: 66
            radius: 18
            padding: 12

            Item {
                width: parent.width
                implicitHeight: 42

                RarityIcon {
                    id: badge

                    objectName: "inventoryRarity"
                    anchors.verticalCenter: parent.verticalCenter
                    rarity: card.rarity
                    size: 42
                    radius: 12
                    fontSize: 11
                }

                Text {
                    objectName: "inventoryLabel"
                    anchors.left: badge.right
                    anchors.leftMargin: 14
                    anchors.right: useButton.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.label
                    elide: Text.ElideRight
                    color: Theme.mainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }

                // Uses one of these rewards.
                NeoIconButton {
                    id: useButton

                    objectName: "inventoryUseButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 38
                    height: 38
                    icon: "check"
                    accessibleName: "使用奖励"
                    iconColor: "white"
                    color: Theme.success
                    borderColor: Theme.success
                    tapAction: () => inventoryState.useReward(card.index, card)
                }
            }
        }
    }
}
