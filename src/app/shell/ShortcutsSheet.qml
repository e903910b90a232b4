pragma ComponentBehavior: Bound
import QtQuick
import Quendra

// "键盘快捷键": the keys the application answers to, opened with F1 or "?".
NeoSheet {
    id: sheet

    /// Closed for good (the opener then deletes the sheet).
    signal dismissed

    objectName: "shortcutsSheet"
    title: "键盘快捷键"
    maximumWidth: 480
    onClosed: dismissed()

    Column {
        width: parent.width
        spacing: 10

        Repeater {
            model: [
                ["Tab / Shift+Tab", "在控件之间移动"],
                ["Enter / 空格", "按下选中的控件"],
                ["Esc", "关闭弹窗，或返回上一步"],
                ["Ctrl+N", "添加新任务（主页）"],
                ["Ctrl+1 … 4", "切换主页标签"],
                ["↑ / ↓", "在任务之间移动（清单）"],
                ["Enter", "打开选中的任务（清单）"],
                ["空格", "完成步骤（专注模式）"],
                ["按住空格", "跳过剩余步骤（专注模式）"],
                ["F1 / ?", "显示键盘快捷键"]
            ]

            delegate: Item {
                id: line

                required property var modelData

                objectName: "shortcutLine"
                width: parent.width
                height: Math.max(keyLabel.implicitHeight, what.implicitHeight) + 4
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData[0] + "：" + modelData[1]

                NeoTag {
                    id: keyLabel

                    anchors.verticalCenter: parent.verticalCenter
                    text: line.modelData[0]
                }

                Text {
                    id: what

                    anchors.left: parent.left
                    anchors.leftMargin: 150
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: line.modelData[1]
                    color: Theme.mainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
