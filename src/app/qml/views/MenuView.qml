pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// Stand-in for the "more" page until it arrives: its two sections with every entry, of which
// only "个人信息" and "奖励池管理" work yet; the others are marked as coming.
Item {
    id: menu

    readonly property var sections: [
        {
            "title": "快捷入口",
            "entries": [
                {
                    "key": "profile",
                    "title": "个人信息",
                    "subtitle": "查看账户资料",
                    "icon": "person",
                    "ready": true
                },
                {
                    "key": "rewardPool",
                    "title": "奖励池管理",
                    "subtitle": "编辑奖励内容",
                    "icon": "gift",
                    "ready": true
                },
                {
                    "key": "coach",
                    "title": "拖延症主治医师",
                    "subtitle": "AI 情绪引导",
                    "icon": "help-outline",
                    "ready": false
                },
                {
                    "key": "history",
                    "title": "已完成的任务",
                    "subtitle": "查看历史完成记录",
                    "icon": "calendar",
                    "ready": false
                }
            ]
        },
        {
            "title": "管理与设置",
            "entries": [
                {
                    "key": "templates",
                    "title": "任务模板",
                    "subtitle": "管理常用模板",
                    "icon": "list",
                    "ready": true
                },
                {
                    "key": "tips",
                    "title": "管理小贴士",
                    "subtitle": "编辑激励提示内容",
                    "icon": "lightbulb",
                    "ready": true
                },
                {
                    "key": "settings",
                    "title": "设置",
                    "subtitle": "应用偏好与配置",
                    "icon": "settings",
                    "ready": true
                },
                {
                    "key": "update",
                    "title": "检查更新",
                    "subtitle": Qt.application.version ? "当前版本 " + Qt.application.version : "正在读取版本...",
                    "icon": "save",
                    "ready": false
                }
            ]
        }
    ]

    function _open(key) {
        if (key === "profile")
            Navigator.push("UserInfoView");
        else if (key === "rewardPool")
            Navigator.push("RewardPoolTab");
        else if (key === "templates")
            Navigator.push("TodoTemplateView");
        else if (key === "tips")
            Navigator.push("TipEditView");
        else if (key === "settings")
            Navigator.push("SettingView");
    }

    objectName: "menuView"

    Flickable {
        id: scroll

        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 120
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column

            x: 16
            y: 20
            width: scroll.width - 32
            spacing: 10

            Repeater {
                model: menu.sections

                delegate: Column {
                    id: section

                    required property var modelData

                    width: column.width
                    spacing: 10

                    Text {
                        leftPadding: 4
                        topPadding: 8
                        text: section.modelData.title
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }

                    Repeater {
                        model: section.modelData.entries

                        delegate: NeoButton {
                            id: entry

                            required property var modelData

                            objectName: "menuEntry_" + modelData.key
                            width: section.width
                            radius: 16
                            padding: 14
                            tapAction: modelData.ready ? () => menu._open(entry.modelData.key) : null

                            Item {
                                width: parent.width
                                implicitHeight: 44
                                opacity: entry.modelData.ready ? 1 : 0.55

                                Rectangle {
                                    id: iconBox

                                    width: 40
                                    height: 40
                                    anchors.verticalCenter: parent.verticalCenter
                                    radius: 12
                                    color: Theme.windowBackground
                                    border.width: 1
                                    border.color: Theme.border

                                    NeoIcon {
                                        anchors.centerIn: parent
                                        name: entry.modelData.icon
                                        size: 20
                                        color: Theme.accent
                                    }
                                }

                                Column {
                                    anchors.left: iconBox.right
                                    anchors.leftMargin: 14
                                    anchors.right: trailing.left
                                    anchors.rightMargin: 8
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 2

                                    Text {
                                        text: entry.modelData.title
                                        color: Theme.mainText
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 15
                                        font.weight: Font.Bold
                                    }

                                    Text {
                                        text: entry.modelData.subtitle
                                        color: Theme.secondaryText
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 12
                                    }
                                }

                                Item {
                                    id: trailing

                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: entry.modelData.ready ? chevron.width : soon.implicitWidth
                                    height: parent.height

                                    NeoIcon {
                                        id: chevron

                                        anchors.right: parent.right
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: "chevron-right"
                                        size: 20
                                        color: Theme.secondaryText
                                        visible: entry.modelData.ready
                                    }

                                    NeoTag {
                                        id: soon

                                        anchors.right: parent.right
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: "开发中"
                                        visible: !entry.modelData.ready
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
