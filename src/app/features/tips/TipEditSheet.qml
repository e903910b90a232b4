import QtQuick
import QtQuick.Controls
import Quendra

// The tip sheet: content (up to three lines) and the acknowledgement's label; "保存" checks both,
// saves the whole list and closes once the backend answered.
NeoSheet {
    id: sheet

    property TipEditState tipState
    readonly property string contentError: {
        if (!tipState)
            return "";
        // Read again when the sheet opens on another tip: a new one may find the list full.
        void tipState.editingIndex;
        return tipState.contentError(contentField.text);
    }
    readonly property string confirmationError: tipState ? tipState.confirmationError(confirmationField.text) : ""

    objectName: "tipEditSheet"
    title: tipState && tipState.editingIndex >= 0 ? "编辑贴士" : "添加新贴士"
    onAboutToShow: {
        contentField.text = tipState.editingContent;
        confirmationField.text = tipState.editingConfirmation;
    }
    onOpened: contentField.forceInputFocus()

    Connections {
        target: sheet.tipState

        function onSaved() {
            sheet.close();
        }
    }

    Column {
        width: parent.width
        spacing: 14

        Row {
            width: parent.width
            spacing: 10

            NeoIcon {
                y: 16
                name: "edit"
                size: 20
                color: Theme.secondaryText
            }

            TaskTextArea {
                id: contentField

                objectName: "tipContentField"
                width: parent.width - 30
                hint: "小贴士内容"
                minimumLines: 1
                maximumLines: 3
            }
        }

        Text {
            objectName: "tipContentError"
            width: parent.width
            leftPadding: 34
            text: sheet.contentError
            visible: text !== ""
            color: Theme.error
            font.family: Theme.fontFamily
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }

        NeoTextField {
            id: confirmationField

            objectName: "tipConfirmationField"
            width: parent.width
            label: "确认信息 (如: 我知道了)"
            prefixIcon: "check"
            errorText: sheet.confirmationError
        }

        Row {
            width: parent.width
            spacing: 12

            NeoButton {
                objectName: "tipCancel"
                width: (parent.width - parent.spacing) / 2
                text: "取消"
                tapAction: () => sheet.close()
            }

            NeoButton {
                objectName: "tipSave"
                width: (parent.width - parent.spacing) / 2
                text: "保存"
                color: Theme.accent
                borderColor: Theme.accent
                tapAction: sheet.tipState && !sheet.tipState.saving && sheet.contentError === "" && sheet.confirmationError === "" ? () => sheet.tipState.startSave(contentField.text, confirmationField.text) : null
            }
        }
    }
}
