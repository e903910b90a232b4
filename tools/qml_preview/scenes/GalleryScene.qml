pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// Developer gallery: every control of the kit in every state, so one screenshot shows the whole
// kit (`tools/qml-screenshot tools/qml_preview/scenes/GalleryScene.qml kit.png`).
Item {
    id: gallery

    width: 1280
    height: 1720

    property string pickedColor: "4293037196"
    property string pickedDarkColor: NeoColors.colorText("#4F8FD6")
    property int taps: 0
    // As many columns of sections as fit.
    readonly property int columns: Math.max(1, Math.floor((content.width + 24) / (360 + 24)))
    readonly property real sectionWidth: (content.width - (columns - 1) * 24) / columns

    component Section: NeoSurface {
        id: section

        default property alias items: column.data
        property string title

        width: gallery.sectionWidth
        radius: 18

        Column {
            id: column

            width: section.availableWidth
            spacing: 14

            Text {
                width: parent.width
                text: section.title
                color: Theme.mainText
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Bold
            }
        }
    }

    component Caption: Text {
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    Flickable {
        id: flick

        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height + 48
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content

            x: 24
            y: 24
            width: flick.width - 48
            spacing: 20

            Row {
                spacing: 12

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Quendra 控件库"
                    color: Theme.mainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 24
                    font.weight: Font.Bold
                }
                NeoTag {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "开发者预览"
                }
            }

            Flow {
                width: parent.width
                spacing: 24

                Section {
                    title: "NeoButton 按钮"

                    Flow {
                        width: parent.width
                        spacing: 14

                        NeoButton {
                            text: "添加任务"
                            color: Theme.accent
                            tapAction: () => gallery.taps++
                        }
                        NeoButton {
                            text: "取消"
                            tapAction: () => gallery.taps++
                        }
                        NeoButton {
                            text: "开始"
                            icon: "rocket"
                            color: Theme.success
                            tapAction: () => gallery.taps++
                        }
                        NeoButton {
                            text: "长按删除"
                            icon: "delete-outline"
                            textColor: Theme.error
                            longPressAction: () => gallery.taps++
                        }
                    }
                    Caption {
                        text: "无操作：45 % 背景，不可按"
                    }
                    Flow {
                        width: parent.width
                        spacing: 14

                        NeoButton {
                            objectName: "galleryDisabledAccent"
                            text: "添加任务"
                            color: Theme.accent
                        }
                        NeoButton {
                            text: "保存"
                        }
                        NeoButton {
                            text: "完成"
                            color: Theme.success
                        }
                    }
                    Caption {
                        text: "按下：98.5 % 大小，阴影变浅 · 无阴影 · 自定义文字颜色"
                    }
                    Flow {
                        width: parent.width
                        spacing: 14

                        NeoButton {
                            text: "按下"
                            color: Theme.accent
                            showPressed: true
                            tapAction: () => {}
                        }
                        NeoButton {
                            text: "按下"
                            showPressed: true
                            tapAction: () => {}
                        }
                        NeoButton {
                            text: "无阴影"
                            shadow: false
                            tapAction: () => {}
                        }
                        NeoButton {
                            text: "编辑"
                            textColor: Theme.accent
                            padding: 8
                            horizontalPadding: 14
                            radius: 10
                            tapAction: () => {}
                        }
                    }
                    NeoButton {
                        width: parent.width
                        text: "全宽按钮 · 一键启动"
                        icon: "bolt"
                        color: "#F59E42"
                        tapAction: () => {}
                    }
                }

                Section {
                    title: "NeoIconButton 图标按钮"

                    Flow {
                        width: parent.width
                        spacing: 14

                        NeoIconButton {
                            icon: "arrow-back"
                            tapAction: () => {}
                        }
                        NeoIconButton {
                            icon: "close"
                            tapAction: () => {}
                        }
                        NeoIconButton {
                            icon: "more-vert"
                            tapAction: () => {}
                        }
                        NeoIconButton {
                            icon: "plus"
                            color: Theme.accent
                            iconColor: "white"
                            tapAction: () => {}
                        }
                        NeoIconButton {
                            icon: "edit"
                            iconColor: Theme.accent
                            showPressed: true
                            tapAction: () => {}
                        }
                        NeoIconButton {
                            icon: "delete-outline"
                            iconColor: Theme.error
                            shadow: false
                            tapAction: () => {}
                        }
                        NeoIconButton {
                            icon: "settings"
                        }
                    }
                    Caption {
                        text: "默认 · 关闭 · 更多 · 强调色 · 按下 · 无阴影 · 无操作"
                    }
                }

                Section {
                    title: "NeoTextAction · NeoTag · NeoIconTile"

                    Row {
                        spacing: 24

                        NeoTextAction {
                            text: "从模板添加"
                            tapAction: () => {}
                        }
                        NeoTextAction {
                            text: "没有账号？去注册"
                            normalColor: Theme.secondaryText
                            hoverColor: Theme.accent
                            tapAction: () => {}
                        }
                        NeoTextAction {
                            text: "暂不可用"
                        }
                    }
                    Flow {
                        width: parent.width
                        spacing: 12

                        NeoTag {
                            text: "现在做"
                        }
                        NeoTag {
                            text: "难度 3"
                        }
                        NeoTag {
                            text: "⚡ 连击 ×2"
                        }
                        NeoTag {
                            text: "12.50 积分"
                        }
                    }
                    Flow {
                        width: parent.width
                        spacing: 14

                        Repeater {
                            model: ["🏃", "📚", "🧹", "💡", "🎯", "☕"]

                            NeoIconTile {
                                required property string modelData

                                text: modelData
                            }
                        }
                    }
                }

                Section {
                    title: "NeoTextField 输入框"

                    NeoTextField {
                        width: parent.width
                        label: "用户名"
                        prefixIcon: "person"
                    }
                    NeoTextField {
                        width: parent.width
                        label: "用户名"
                        prefixIcon: "person"
                        text: "小明 xiaoming"
                    }
                    NeoTextField {
                        width: parent.width
                        label: "密码"
                        prefixIcon: "lock"
                        obscureText: true
                        text: "secret123"
                    }
                    NeoTextField {
                        width: parent.width
                        label: "确认密码"
                        prefixIcon: "lock-clock"
                        obscureText: true
                        text: "secret12"
                        errorText: "两次输入的密码不一致"
                    }
                }

                Section {
                    title: "NeoColorPicker 颜色选择"

                    Caption {
                        text: "选中浅色（深色对勾）：" + gallery.pickedColor
                    }
                    NeoColorPicker {
                        width: parent.width
                        selectedColorText: gallery.pickedColor
                        onColorPicked: (colour, colorText) => gallery.pickedColor = colorText
                    }
                    Caption {
                        text: "选中深色（白色对勾）：" + gallery.pickedDarkColor
                    }
                    NeoColorPicker {
                        width: parent.width
                        selectedColorText: gallery.pickedDarkColor
                        onColorPicked: (colour, colorText) => gallery.pickedDarkColor = colorText
                    }
                    Caption {
                        text: "调色板之外的颜色：无选中"
                    }
                    NeoColorPicker {
                        width: parent.width
                        selectedColorText: "4280391411"
                    }
                }

                Section {
                    title: "NeoSurface 卡片"

                    Row {
                        spacing: 16

                        NeoSurface {
                            width: 104
                            height: 72

                            Text {
                                anchors.centerIn: parent
                                text: "有阴影"
                                color: Theme.mainText
                                font.family: Theme.fontFamily
                            }
                        }
                        NeoSurface {
                            width: 104
                            height: 72
                            shadow: false

                            Text {
                                anchors.centerIn: parent
                                text: "无阴影"
                                color: Theme.mainText
                                font.family: Theme.fontFamily
                            }
                        }
                        NeoSurface {
                            width: 104
                            height: 72
                            color: Theme.windowBackground
                            radius: 24

                            Text {
                                anchors.centerIn: parent
                                text: "底色 · 圆角 24"
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                            }
                        }
                    }
                }

                Section {
                    title: "showNeoSnack 通知"

                    NoticeCard {
                        width: parent.width
                        kind: NoticeQueue.Kind.information
                        title: "提示"
                        message: "请先选择一个任务"
                        pulsing: false
                    }
                    NoticeCard {
                        width: parent.width
                        kind: NoticeQueue.Kind.success
                        title: "提示"
                        message: "任务已保存为模板"
                        pulsing: false
                    }
                    NoticeCard {
                        width: parent.width
                        kind: NoticeQueue.Kind.error
                        title: "提示"
                        message: "网络连接失败"
                        pulsing: false
                    }
                    Flow {
                        width: parent.width
                        spacing: 10

                        NeoButton {
                            text: "信息"
                            padding: 10
                            tapAction: () => NoticeQueue.showNeoSnack("提示", "这是一条信息", false, false)
                        }
                        NeoButton {
                            text: "成功"
                            padding: 10
                            tapAction: () => NoticeQueue.showNeoSnack("提示", "保存成功", false, true)
                        }
                        NeoButton {
                            text: "错误"
                            padding: 10
                            tapAction: () => NoticeQueue.showNeoSnack("Error", "出错了", true, true)
                        }
                        NeoButton {
                            text: "三条连发"
                            padding: 10
                            tapAction: () => {
                                NoticeQueue.showNeoSnack("第一条", "一条接一条", false, false);
                                NoticeQueue.showNeoSnack("第二条", "每条停留 2 秒", false, true);
                                NoticeQueue.showNeoSnack("第三条", "可以滑动关闭", true, false);
                            }
                        }
                    }
                }

                Section {
                    title: "NeoDialog 对话框"

                    // A small window with a dialog open over the scrim.
                    Rectangle {
                        width: parent.width
                        height: 300
                        color: Theme.windowBackground
                        border.color: Theme.border
                        radius: 10
                        clip: true

                        Rectangle {
                            anchors.fill: parent
                            color: Theme.scrim
                            radius: 10
                        }
                        NeoDialogFrame {
                            anchors.centerIn: parent
                            width: parent.width * 0.8
                            height: dialogColumn.implicitHeight + 40

                            Column {
                                id: dialogColumn

                                x: 20
                                y: 20
                                width: parent.width - 40
                                spacing: 8

                                NeoPopupHeader {
                                    width: parent.width
                                    title: "任务菜单"
                                    closeButtonShadow: false
                                }
                                Repeater {
                                    model: [["search", "显示详情", Theme.mainText], ["clock", "移到以后", Theme.mainText], ["edit", "编辑", Theme.mainText], ["delete-outline", "删除", Theme.error]]

                                    Row {
                                        id: entry

                                        required property var modelData

                                        spacing: 12

                                        Rectangle {
                                            width: 32
                                            height: 32
                                            radius: 9
                                            color: Theme.withAlpha(entry.modelData[2], 0.08)

                                            NeoIcon {
                                                anchors.centerIn: parent
                                                name: entry.modelData[0]
                                                color: entry.modelData[2]
                                                size: 18
                                            }
                                        }
                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: entry.modelData[1]
                                            color: entry.modelData[2]
                                            font.family: Theme.fontFamily
                                            font.pixelSize: 14
                                        }
                                    }
                                }
                            }
                        }
                    }
                    Flow {
                        width: parent.width
                        spacing: 10

                        NeoButton {
                            text: "打开对话框"
                            padding: 10
                            tapAction: () => demoDialog.open()
                        }
                        NeoButton {
                            id: menuButton

                            text: "弹出菜单"
                            padding: 10
                            tapAction: () => demoMenu.popup(menuButton, 0, menuButton.height + 6)
                        }
                        NeoButton {
                            text: "忙碌层"
                            padding: 10
                            tapAction: () => {
                                busy.open();
                                busyTimer.start();
                            }
                        }
                    }
                }

                Section {
                    title: "NeoSheet 底部弹层"

                    // A small window with a sheet risen from the bottom.
                    Rectangle {
                        width: parent.width
                        height: 300
                        color: Theme.windowBackground
                        border.color: Theme.border
                        radius: 10
                        clip: true

                        Rectangle {
                            anchors.fill: parent
                            color: Theme.scrim
                            radius: 10
                        }
                        NeoSheetFrame {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: sheetColumn.implicitHeight + 40

                            Column {
                                id: sheetColumn

                                x: 20
                                y: 22
                                width: parent.width - 40
                                spacing: 12

                                NeoPopupHeader {
                                    width: parent.width
                                    title: "添加新任务"
                                }
                                NeoColorPicker {
                                    width: parent.width
                                    selectedColorText: gallery.pickedColor
                                    onColorPicked: (colour, colorText) => gallery.pickedColor = colorText
                                }
                                NeoButton {
                                    width: parent.width
                                    text: "添加任务"
                                    color: Theme.accent
                                    padding: 12
                                    tapAction: () => {}
                                }
                            }
                        }
                    }
                    NeoButton {
                        text: "打开底部弹层"
                        padding: 10
                        tapAction: () => demoSheet.open()
                    }
                }

                Section {
                    title: "NeoIcon 图标"

                    Flow {
                        width: parent.width
                        spacing: 6

                        Repeater {
                            model: NeoIcons.names

                            Column {
                                id: iconCell

                                required property string modelData

                                width: 58
                                spacing: 2

                                NeoIcon {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    name: iconCell.modelData
                                    size: 24
                                }
                                Text {
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    text: iconCell.modelData
                                    color: Theme.secondaryText
                                    font.pixelSize: 8
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    NeoDialog {
        id: demoDialog

        title: "保存为模板"
        showCloseButton: true

        Column {
            width: parent.width
            spacing: 16

            Text {
                width: parent.width
                text: "把这个任务保存为模板，以后一键添加。"
                wrapMode: Text.Wrap
                color: Theme.secondaryText
                font.family: Theme.fontFamily
            }
            NeoButton {
                width: parent.width
                text: "保存"
                color: Theme.accent
                tapAction: () => {
                    demoDialog.close();
                    NoticeQueue.showNeoSnack("提示", "任务已保存为模板", false, true);
                }
            }
        }
    }

    NeoSheet {
        id: demoSheet

        title: "添加新任务"

        Column {
            width: parent.width
            spacing: 16

            NeoColorPicker {
                width: parent.width
                selectedColorText: gallery.pickedColor
                onColorPicked: (colour, colorText) => gallery.pickedColor = colorText
            }
            NeoTextField {
                width: parent.width
                label: "任务名称"
                prefixIcon: "edit"
            }
            NeoButton {
                width: parent.width
                text: "添加任务"
                color: Theme.accent
                tapAction: () => demoSheet.close()
            }
            NeoTextAction {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "从模板添加"
                tapAction: () => demoSheet.close()
            }
        }
    }

    NeoMenu {
        id: demoMenu

        NeoMenuItem {
            text: "编辑"
            iconName: "edit"
        }
        NeoMenuItem {
            text: "删除"
            iconName: "delete-outline"
            textColor: Theme.error
        }
    }

    NeoBusyLayer {
        id: busy
    }

    Timer {
        id: busyTimer

        interval: 1500
        onTriggered: busy.close()
    }

    OverlayLayer {}

    Component.onCompleted: {
        NoticeQueue.showNeoSnack("提示", "这是一条实时通知：滑入 1 秒，停留 2 秒，可滑动关闭", false, true);
        // `--gallery --open=dialog|sheet|menu|busy` opens one of the layers for a screenshot.
        const open = Qt.application.arguments.find(a => a.startsWith("--open="));
        if (open)
            openTimer.layer = open.substring(7);
    }

    Timer {
        id: openTimer

        property string layer

        interval: 300
        running: layer !== ""
        onTriggered: {
            if (layer === "dialog")
                demoDialog.open();
            else if (layer === "sheet")
                demoSheet.open();
            else if (layer === "menu")
                demoMenu.popup(menuButton, 0, menuButton.height + 6);
            else if (layer === "busy")
                busy.open();
        }
    }
}
