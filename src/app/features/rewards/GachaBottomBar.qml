import QtQuick
import Quendra

// The draw panel at the bottom of the rewards page: the balance, a single and a ten-fold draw,
// and the way to the pool editor.
NeoSurface {
    id: panel

    /// The panel's logic (tests drive it).
    readonly property alias gacha: gachaState

    objectName: "gachaBottomBar"
    radius: 20
    padding: 16

    GachaPanelState {
        id: gachaState

        store: TodoController
        rewardStore: RewardController
    }

    Column {
        width: parent.width
        spacing: 12

        Column {
            spacing: 4

            Text {
                text: "抽奖"
                color: Theme.mainText
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.Bold
            }

            Row {
                spacing: 6

                NeoIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "coin"
                    size: 16
                    color: "#E5B279"
                }

                Text {
                    objectName: "gachaPoints"
                    anchors.verticalCenter: parent.verticalCenter
                    text: gachaState.pointsText
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
        }

        Row {
            width: parent.width
            spacing: 12

            GachaButton {
                objectName: "gachaSingleButton"
                width: (parent.width - parent.spacing) / 2
                label: "单抽"
                costText: gachaState.singleCostText
                tapAction: () => gachaState.drawSingle()
            }

            GachaButton {
                objectName: "gachaTenButton"
                width: (parent.width - parent.spacing) / 2
                label: "十连抽"
                costText: gachaState.tenCostText
                color: Theme.accent
                borderColor: Theme.accent
                tapAction: () => gachaState.drawTen()
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.border
        }

        Item {
            id: poolRow

            function open() {
                HapticFeedback.tap();
                Navigator.push("RewardPoolTab");
            }

            objectName: "gachaPoolRow"
            width: parent.width
            height: 36
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: "奖励池管理"
            Accessible.onPressAction: open()
            Keys.onSpacePressed: open()
            Keys.onReturnPressed: open()

            NeoFocusRing {
                controlRadius: 10
                shown: poolRow.activeFocus
            }

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                NeoIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "gift"
                    size: 18
                    color: Theme.accent
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "奖励池管理"
                    color: Theme.mainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }

            NeoIcon {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron-right"
                size: 20
                color: Theme.secondaryText
            }

            MouseArea {
                objectName: "gachaPoolRowArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: poolRow.open()
            }
        }
    }
}
