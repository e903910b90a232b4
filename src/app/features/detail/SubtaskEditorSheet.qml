import QtQuick
import Quendra

// The detail screen's sub-step editor: the top-level step texts, one a line. "保存修改" closes
// the sheet and hands the text back to the screen, which rewrites the steps by it.
NeoSheet {
    id: sheet

    /// The detail screen's state (TodoViewState).
    property TodoViewState viewState

    /// Why the text cannot be saved (a step too long, too many steps); empty while it can.
    readonly property string error: viewState ? viewState.steps.editorError(field.text) : ""

    /// Closed for good (the opener then deletes the sheet).
    signal dismissed

    objectName: "subtaskEditorSheet"
    title: "编辑子任务"
    onOpened: field.forceInputFocus()
    onClosed: dismissed()
    Component.onCompleted: field.text = viewState ? viewState.editorText() : ""

    Column {
        width: parent.width
        spacing: 16

        Column {
            width: parent.width
            spacing: 6

            TaskTextArea {
                id: field

                objectName: "subtaskEditorField"
                width: parent.width
                hint: "输入子任务，每行一个..."
                minimumLines: 5
                maximumLines: 15
            }

            Text {
                objectName: "subtaskEditorError"
                width: parent.width
                leftPadding: 4
                text: sheet.error
                visible: text !== ""
                color: Theme.error
                font.family: Theme.fontFamily
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }

        NeoButton {
            objectName: "subtaskEditorSave"
            width: parent.width
            text: "保存修改"
            color: Theme.accent
            borderColor: Theme.accent
            tapAction: sheet.error !== "" ? null : () => {
                const text = field.text;
                const target = sheet.viewState;
                sheet.close();
                if (target)
                    target.applyEditorText(text);
            }
        }
    }
}
