pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// The tips editor: the task store's tips as cards (tap to edit, dustbin to delete at once), an
// empty state, and the floating "添加贴士" button. Every change saves the whole list.
Item {
    id: view

    readonly property alias tipState: editorState

    objectName: "tipEditView"
    focus: true
    Keys.onEscapePressed: Navigator.pop()
    StackView.onActivated: forceActiveFocus()

    TipEditState {
        id: editorState

        store: TodoController
        rewardStore: RewardController
        onEditDialogRequested: editSheet.open()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    Item {
        id: appBar

        anchors.left: parent.left
        anchors.right: parent.right
        height: 72

        NeoIconButton {
            objectName: "tipEditBack"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow-back"
            color: "transparent"
            borderColor: "transparent"
            shadow: false
            tapAction: () => Navigator.pop()
        }

        Column {
            anchors.centerIn: parent
            spacing: 2

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "小贴士"
                color: Theme.mainText
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.Bold
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "会偶尔提醒"
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }

    Column {
        objectName: "tipEmptyState"
        anchors.centerIn: parent
        spacing: 12
        visible: list.count === 0

        NeoIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "lightbulb"
            size: 72
            color: "#CBD5E1"
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "还没有小贴士哦"
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "点击右下角按钮添加一条吧"
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
    }

    ListView {
        id: list

        objectName: "tipList"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: Math.min(parent.width - 32, 640)
        anchors.horizontalCenter: parent.horizontalCenter
        topMargin: 4
        bottomMargin: 96
        spacing: 12
        clip: true
        visible: count > 0
        boundsBehavior: Flickable.StopAtBounds
        model: editorState.tips

        ScrollBar.vertical: ScrollBar {}

        // A plain root: the button's own "content" property would hide the role of that name.
        delegate: Item {
            id: card

            required property var content
            required property var confirmation
            required property int index

            width: list.width
            height: cardButton.height

            NeoButton {
                id: cardButton

                objectName: "tipCard_" + card.index
                width: parent.width
                radius: 16
                padding: 16
                tapAction: () => editorState._showEditDialog(card.index)

                Item {
                    width: parent ? parent.width : 0
                    implicitHeight: Math.max(texts.implicitHeight, 40)

                    Column {
                        id: texts

                        anchors.left: parent.left
                        anchors.right: remove.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10

                        Text {
                            width: parent.width
                            text: card.content ?? ""
                            wrapMode: Text.Wrap
                            color: Theme.mainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.Bold
                        }

                        Rectangle {
                            objectName: "tipConfirmationPill"
                            width: pill.implicitWidth + 20
                            height: 26
                            radius: 13
                            color: "#EAF2FB"

                            Row {
                                id: pill

                                anchors.centerIn: parent
                                spacing: 4

                                NeoIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "check"
                                    size: 14
                                    color: Theme.accent
                                }

                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: card.confirmation ?? ""
                                    color: Theme.accent
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 12
                                    font.weight: Font.Medium
                                }
                            }
                        }
                    }

                    NeoIconButton {
                        id: remove

                        objectName: "tipDelete"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 36
                        height: 36
                        padding: 0
                        iconSize: 20
                        icon: "delete-outline"
                        iconColor: Theme.error
                        color: "transparent"
                        borderColor: "transparent"
                        shadow: false
                        tapAction: () => editorState.startDelete(card.index)
                    }
                }
            }
        }
    }

    NeoButton {
        objectName: "tipAddButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        radius: 20
        horizontalPadding: 20
        text: "添加贴士"
        icon: "plus"
        color: Theme.accent
        borderColor: Theme.accent
        tapAction: () => editorState._showEditDialog(-1)
    }

    TipEditSheet {
        id: editSheet

        tipState: editorState
    }
}
