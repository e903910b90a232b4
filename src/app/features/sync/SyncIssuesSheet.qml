pragma ComponentBehavior: Bound
import QtQuick
import Quendra

// "同步问题": the changes the backend refused, each with 重试 / 放弃, and a data folder the
// changes cannot be written to, with what to do about it.
NeoSheet {
    id: sheet

    /// Closed for good (the opener then deletes the sheet).
    signal dismissed

    objectName: "syncIssuesSheet"
    title: "同步问题"
    maximumWidth: 520
    onClosed: dismissed()

    Column {
        width: parent.width
        spacing: 12

        Text {
            objectName: "unwritableFolderText"
            visible: SyncStatus.unwritableFolder !== ""
            width: parent.width
            text: "无法写入数据文件夹 " + SyncStatus.unwritableFolder + "。请腾出磁盘空间或修改文件夹权限；在此之前的更改先保存在内存中，请不要退出应用。"
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }

        Text {
            visible: SyncStatus.refusedCount === 0 && SyncStatus.unwritableFolder === ""
            width: parent.width
            text: "所有更改都已保存。"
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }

        Repeater {
            model: SyncStatus.refused

            delegate: Item {
                id: row

                required property double seq
                required property string summary
                required property string reason

                objectName: "refusedChange"
                width: parent.width
                height: Math.max(texts.implicitHeight, buttons.implicitHeight) + 8
                Accessible.role: Accessible.StaticText
                Accessible.name: summary + "：" + reason

                Column {
                    id: texts

                    anchors.left: parent.left
                    anchors.right: buttons.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        width: parent.width
                        text: row.summary
                        color: Theme.mainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                    }
                    Text {
                        width: parent.width
                        text: row.reason
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                }

                Row {
                    id: buttons

                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    NeoButton {
                        objectName: "retryChange"
                        text: "重试"
                        verticalPadding: 8
                        tapAction: function () {
                            SyncStatus.retry(row.seq);
                        }
                    }
                    NeoButton {
                        objectName: "discardChange"
                        text: "放弃"
                        verticalPadding: 8
                        tapAction: function () {
                            SyncStatus.discard(row.seq);
                        }
                    }
                }
            }
        }
    }
}
