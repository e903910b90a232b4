pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// Everything about one task, read-only: name, notes, dates, difficulty and the whole tree of its
// sub-steps. Drawn once from the task it is given.
Item {
    id: page

    /// A row's task handle or a task id.
    required property var todo

    objectName: "todoDetailPage"

    TodoDetailState {
        id: detail

        store: TodoController

        todo: page.todo
    }

    component DateBadge: NeoSurface {
        id: badge

        property string iconName
        property color iconColor
        property string caption
        property string time

        radius: 12
        shadow: false
        horizontalPadding: 12
        verticalPadding: 8

        Row {
            spacing: 8

            NeoIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: badge.iconName
                size: 18
                color: badge.iconColor
            }
            Column {
                Text {
                    text: badge.caption
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                }
                Text {
                    objectName: "badgeTime"
                    text: badge.time
                    color: Theme.mainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.Medium
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    Item {
        id: topBar

        width: parent.width
        height: 56

        NeoIconButton {
            objectName: "detailPageBack"
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow-back"
            color: "transparent"
            borderColor: "transparent"
            shadow: false
            tapAction: () => Navigator.pop()
        }
        Text {
            anchors.centerIn: parent
            text: "任务详情"
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.Bold
        }
    }

    Flickable {
        id: scroll

        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: body.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {
        }

        Column {
            id: body

            x: 20
            y: 8
            width: scroll.width - 40
            spacing: 20

            EmojiLabel {
                objectName: "detailTitle"
                width: parent.width
                text: detail.title
                wrapMode: Text.Wrap
                color: Theme.mainText
                font.family: Theme.fontFamily
                font.pixelSize: 28
                font.weight: Font.Bold
            }

            NeoSurface {
                objectName: "notesCard"
                width: parent.width
                visible: detail.content !== ""
                shadow: false
                radius: 14
                leftPadding: 20

                Rectangle {
                    x: -12
                    width: 4
                    height: parent.height
                    radius: 2
                    color: detail.pageColor
                }

                Column {
                    width: parent.width
                    spacing: 6

                    Text {
                        text: "备注"
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.Bold
                        font.letterSpacing: 2
                    }
                    Text {
                        objectName: "notesText"
                        width: parent.width
                        text: detail.content
                        wrapMode: Text.Wrap
                        color: Theme.mainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        lineHeight: 1.6
                    }
                }
            }

            Flow {
                width: parent.width
                spacing: 10
                visible: detail.createTimeText !== "" || detail.completeTimeText !== ""

                DateBadge {
                    objectName: "createdBadge"
                    visible: detail.createTimeText !== ""
                    iconName: "calendar"
                    iconColor: "#64748B"
                    caption: "创建时间"
                    time: detail.createTimeText
                }
                DateBadge {
                    objectName: "completedBadge"
                    visible: detail.completeTimeText !== ""
                    iconName: "check-circle"
                    iconColor: detail.pageColor
                    caption: "完成时间"
                    time: detail.completeTimeText
                }
            }

            Rectangle {
                objectName: "levelCard"
                width: parent.width
                height: 52
                radius: 14
                color: Theme.withAlpha(detail.pageColor, 0.06)
                border.width: 1
                border.color: detail.pageColor

                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10

                    NeoIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "layers"
                        size: 20
                        color: detail.pageColor
                    }
                    Text {
                        objectName: "levelText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: detail.levelText
                        color: detail.pageColor
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                }
            }

            Column {
                objectName: "stepTree"
                width: parent.width
                spacing: 4
                visible: detail.steps.length > 0

                Text {
                    text: "子任务状态"
                    color: Theme.mainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.weight: Font.Bold
                    bottomPadding: 6
                }

                Repeater {
                    model: detail.steps

                    delegate: RecursiveSubtaskTile {
                        required property var modelData

                        width: body.width
                        step: modelData
                        pageColor: detail.pageColor
                    }
                }
            }
        }
    }
}
