pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// The "more" page: entries that open the side screens, and the update check.
Item {
    id: menu

    readonly property alias menuState: menuState
    readonly property var sections: [
        {
            "title": "快捷入口",
            "entries": [
                {
                    "key": "profile",
                    "view": "UserInfoView",
                    "title": "个人信息",
                    "subtitle": "查看账户资料",
                    "icon": "person"
                },
                {
                    "key": "rewardPool",
                    "view": "RewardPoolTab",
                    "title": "奖励池管理",
                    "subtitle": "编辑奖励内容",
                    "icon": "pool"
                },
                {
                    "key": "coach",
                    "view": "QuestionPage",
                    "title": "拖延症主治医师",
                    "subtitle": "AI 情绪引导",
                    "icon": "medical-case"
                },
                {
                    "key": "history",
                    "view": "Browser",
                    "title": "已完成的任务",
                    "subtitle": "查看历史完成记录",
                    "icon": "calendar-month"
                }
            ]
        },
        {
            "title": "管理与设置",
            "entries": [
                {
                    "key": "templates",
                    "view": "TodoTemplateView",
                    "title": "任务模板",
                    "subtitle": "管理常用模板",
                    "icon": "list"
                },
                {
                    "key": "tips",
                    "view": "TipEditView",
                    "title": "管理小贴士",
                    "subtitle": "编辑激励提示内容",
                    "icon": "lightbulb"
                },
                {
                    "key": "settings",
                    "view": "SettingView",
                    "title": "设置",
                    "subtitle": "应用偏好与配置",
                    "icon": "settings"
                },
                {
                    "key": "update",
                    "view": "",
                    "title": "检查更新",
                    "subtitle": menuState.versionSubtitle,
                    "icon": "download"
                }
            ]
        }
    ]

    function _run(entry) {
        if (entry.view === "")
            menuState.checkVersion();
        else
            menuState.open(entry.view, entry.title);
    }

    objectName: "menuView"

    MenuViewState {
        id: menuState

        store: TodoController
    }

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
                            readonly property bool isUpdate: modelData.key === "update"
                            property bool detailsShown: false
                            readonly property string subtitle: isUpdate && UpdateCheck.checking ? "正在检查…" : isUpdate && UpdateCheck.addressMissing ? "未设置更新地址" : modelData.subtitle || ""

                            objectName: "menuEntry_" + modelData.key
                            accessibleName: modelData.title
                            Accessible.description: subtitle
                            width: section.width
                            radius: 16
                            padding: 14
                            tapAction: () => menu._run(entry.modelData)

                            Item {
                                width: parent.width
                                implicitHeight: entry.isUpdate && entry.detailsShown && UpdateCheck.addressMissing ? 44 + details.implicitHeight + 8 : 44

                                Rectangle {
                                    id: iconBox

                                    y: 2
                                    width: 40
                                    height: 40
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
                                    anchors.right: chevron.left
                                    anchors.rightMargin: rowAction.visible ? rowAction.width + 16 : 8
                                    anchors.verticalCenter: iconBox.verticalCenter
                                    spacing: 2

                                    Text {
                                        width: parent.width
                                        text: entry.modelData.title
                                        color: Theme.mainText
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 15
                                        font.weight: Font.Bold
                                        elide: Text.ElideRight
                                    }

                                    Text {
                                        objectName: "menuSubtitle_" + entry.modelData.key
                                        width: parent.width
                                        text: entry.subtitle
                                        color: Theme.secondaryText
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 12
                                        elide: Text.ElideRight
                                    }
                                }

                                // While the update check waits: a way out; without an address: where to set it.
                                // On the button itself, above its mouse area, so a tap on it is its own.
                                NeoTextAction {
                                    id: rowAction

                                    objectName: !entry.isUpdate ? "" : UpdateCheck.checking ? "updateCheckCancel" : "updateCheckDetails"
                                    parent: entry
                                    z: 1
                                    x: entry.width - entry.horizontalPadding - 20 - 8 - width
                                    y: entry.verticalPadding + 2 + (40 - height) / 2
                                    visible: entry.isUpdate && (UpdateCheck.checking || UpdateCheck.addressMissing)
                                    text: UpdateCheck.checking ? "取消" : entry.detailsShown ? "收起" : "详情"
                                    normalColor: Theme.accent
                                    tapAction: () => {
                                        if (UpdateCheck.checking)
                                            UpdateCheck.cancel();
                                        else
                                            entry.detailsShown = !entry.detailsShown;
                                    }
                                }

                                NeoIcon {
                                    id: chevron

                                    anchors.right: parent.right
                                    anchors.verticalCenter: iconBox.verticalCenter
                                    name: "chevron-right"
                                    size: 20
                                    color: Theme.secondaryText
                                    visible: !spinner.visible
                                }

                                BusyIndicator {
                                    id: spinner

                                    objectName: entry.isUpdate ? "updateCheckSpinner" : ""
                                    anchors.centerIn: chevron
                                    width: 24
                                    height: 24
                                    visible: entry.isUpdate && UpdateCheck.checking
                                    running: visible
                                }

                                Text {
                                    id: details

                                    objectName: entry.isUpdate ? "updateCheckHint" : ""
                                    anchors.left: iconBox.right
                                    anchors.leftMargin: 14
                                    anchors.right: parent.right
                                    anchors.top: iconBox.bottom
                                    anchors.topMargin: 8
                                    visible: entry.isUpdate && entry.detailsShown && UpdateCheck.addressMissing
                                    text: UpdateCheck.addressHint
                                    color: Theme.secondaryText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 12
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
