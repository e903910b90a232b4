pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// The pool editor: rewards are typed one per line; each distinct reward shows how often it is in
// the pool, its chance and grade, and can be weighted up or down or removed. Every change saves the
// whole list; the rows follow the store once the backend has answered.
Item {
    id: view

    readonly property alias poolState: poolState

    function _add() {
        if (poolState.addRewards()) {
            field.text = "";
            field.area.focus = false;
            view.forceActiveFocus();
        }
    }

    objectName: "rewardPoolTab"
    focus: true
    Keys.onEscapePressed: Navigator.pop()
    StackView.onActivated: forceActiveFocus()

    // A small square button with an arrow.
    component MiniAdjustButton: NeoIconButton {
        width: 30
        height: 30
        padding: 0
        radius: 10
        iconSize: 16
        shadow: false
        color: Theme.windowBackground
    }

    RewardPoolState {
        id: poolState

        rewardStore: RewardController
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    Item {
        id: appBar

        anchors.left: parent.left
        anchors.right: parent.right
        height: 64

        NeoIconButton {
            objectName: "rewardPoolBack"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow-back"
            color: "transparent"
            borderColor: "transparent"
            shadow: false
            tapAction: () => Navigator.pop()
        }

        Text {
            anchors.centerIn: parent
            text: "奖励池设置"
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.Bold
        }
    }

    Flickable {
        id: scroll

        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column

            width: Math.min(scroll.width - 32, 640)
            x: (scroll.width - width) / 2
            y: 4
            spacing: 16

            NeoSurface {
                objectName: "rewardPoolAddCard"
                width: parent.width
                radius: 20
                padding: 16

                Column {
                    width: parent.width
                    spacing: 12

                    Text {
                        text: "添加新奖励"
                        color: Theme.mainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.Bold
                    }

                    Item {
                        width: parent.width
                        height: field.height

                        TaskTextArea {
                            id: field

                            objectName: "rewardPoolInput"
                            anchors.left: parent.left
                            anchors.right: addButton.left
                            anchors.rightMargin: 10
                            hint: "输入奖励内容..."
                            minimumLines: 1
                            maximumLines: 4
                            onEdited: text => poolState.rewardInput = text
                        }

                        NeoIconButton {
                            id: addButton

                            objectName: "rewardPoolAddButton"
                            anchors.right: parent.right
                            anchors.bottom: field.bottom
                            width: 48
                            height: 48
                            radius: 14
                            icon: "arrow-upward"
                            accessibleName: "添加奖励"
                            iconColor: "white"
                            color: Theme.accent
                            borderColor: Theme.accent
                            tapAction: poolState.rewardInputError === "" ? () => view._add() : null
                        }
                    }

                    Text {
                        objectName: "rewardPoolInputError"
                        width: parent.width
                        leftPadding: 4
                        text: poolState.rewardInputError
                        visible: text !== ""
                        color: Theme.error
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                    }

                    Text {
                        width: parent.width
                        text: "提示：支持多行输入，每一行将作为一个独立的奖励。重复添加将增加奖励概率！"
                        wrapMode: Text.Wrap
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }

            Column {
                objectName: "rewardPoolEmpty"
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 40
                spacing: 12
                visible: poolState.empty

                NeoIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "inbox"
                    size: 44
                    color: Theme.withAlpha(Theme.secondaryText, 0.5)
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "奖励池是空的"
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                }
            }

            Repeater {
                model: poolState.entries

                NeoSurface {
                    id: row

                    required property int index
                    required property string text
                    required property int count
                    required property int rarity
                    required property string detail

                    objectName: "rewardPoolRow_" + index
                    width: column.width
                    radius: 18
                    padding: 12

                    Item {
                        width: parent.width
                        implicitHeight: 42

                        RarityIcon {
                            id: badge

                            anchors.verticalCenter: parent.verticalCenter
                            rarity: row.rarity
                            size: 42
                            radius: 12
                            fontSize: 13
                            fontWeight: Font.Black
                        }

                        Column {
                            anchors.left: badge.right
                            anchors.leftMargin: 14
                            anchors.right: buttons.left
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2

                            Text {
                                objectName: "rewardPoolText"
                                width: parent.width
                                text: row.text
                                elide: Text.ElideRight
                                color: Theme.mainText
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                font.weight: Font.Bold
                            }

                            Text {
                                objectName: "rewardPoolDetail"
                                text: row.detail
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                            }
                        }

                        Row {
                            id: buttons

                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6

                            MiniAdjustButton {
                                objectName: "rewardPoolUp"
                                icon: "arrow-upward"
                                accessibleName: "增加数量"
                                tapAction: poolState.full ? null : () => poolState._increaseWeight(row.text)
                            }

                            MiniAdjustButton {
                                objectName: "rewardPoolDown"
                                visible: row.count > 1
                                icon: "arrow-downward"
                                accessibleName: "减少数量"
                                tapAction: () => poolState._decreaseWeight(row.text)
                            }

                            NeoIconButton {
                                objectName: "rewardPoolRemove"
                                width: 30
                                height: 30
                                padding: 0
                                radius: 10
                                iconSize: 16
                                icon: "close"
                                accessibleName: "删除该奖励"
                                iconColor: Theme.error
                                color: "transparent"
                                borderColor: "transparent"
                                shadow: false
                                tapAction: () => poolState._removeRewardCompletely(row.text)
                                ToolTip.text: "删除该奖励"
                                ToolTip.visible: removeHover.hovered
                                ToolTip.delay: 500

                                HoverHandler {
                                    id: removeHover
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
