import QtQuick
import Quendra

// Offered when the published version differs from the running one: later, or the download page.
NeoDialog {
    id: dialog

    property string currentVersion
    property string latestVersion

    /// Closed for good (the opener then deletes the dialog).
    signal dismissed

    objectName: "updateDialog"
    title: "发现新版本"
    onClosed: dismissed()

    Column {
        width: parent.width
        spacing: 20

        Text {
            objectName: "updateDialogBody"
            width: parent.width
            text: "当前版本: " + dialog.currentVersion + "\n最新版本: " + dialog.latestVersion
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            lineHeight: 1.3
            wrapMode: Text.Wrap
        }

        Row {
            anchors.right: parent.right
            spacing: 24

            NeoTextAction {
                objectName: "updateLater"
                text: "稍后再说"
                normalColor: Theme.secondaryText
                tapAction: () => dialog.close()
            }

            NeoTextAction {
                objectName: "updateNow"
                text: "立即更新"
                normalColor: Theme.accent
                tapAction: () => {
                    UpdateCheck.openDownloadPage();
                    dialog.close();
                }
            }
        }
    }
}
