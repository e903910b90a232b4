import QtQuick
import QtQuick.Controls
import Quendra

// The add-task sheet: one task per line, all in the chosen colour, tagged by the AI before
// they are created. A failed creation keeps the sheet and its text, with an error notice.
NeoSheet {
    id: sheet

    readonly property alias dialogState: addState
    readonly property alias field: field

    /// Closed for good (the opener then deletes the sheet).
    signal dismissed

    objectName: "addTodoSheet"
    title: "添加新任务"
    onOpened: field.forceInputFocus()
    onClosed: dismissed()

    AddTodoDialogState {
        id: addState

        store: TodoController

        onBusyChanged: busy ? busyLayer.open() : busyLayer.close()
        onFinished: closeSheet => {
            if (closeSheet)
                sheet.close();
        }
    }

    NeoBusyLayer {
        id: busyLayer

        objectName: "addTodoBusy"
    }

    Column {
        width: parent.width
        spacing: 16

        NeoColorPicker {
            objectName: "addTodoColors"
            width: parent.width
            selectedColorText: addState.colorText
            onColorPicked: (colour, colorText) => addState.colorText = colorText
        }

        Column {
            width: parent.width
            spacing: 6

            TaskTextArea {
                id: field

                objectName: "addTodoField"
                width: parent.width
                hint: "请填写任务名称，例如：运动10分钟，一行一个"
                minimumLines: 3
                maximumLines: 8
                submitOnEnter: true
                onEdited: text => addState.text = text
                onSubmitted: addState.submit()
            }

            // Under the field in the error colour, as a text field shows its error.
            Text {
                objectName: "addTodoFieldError"
                width: parent.width
                leftPadding: 4
                text: addState.nameError
                visible: text !== ""
                color: Theme.error
                font.family: Theme.fontFamily
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }

        NeoButton {
            objectName: "addTodoButton"
            width: parent.width
            text: "添加任务"
            color: Theme.accent
            borderColor: Theme.accent
            tapAction: addState.nameError === "" ? () => addState.submit() : null
        }

        NeoTextAction {
            objectName: "addFromTemplate"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "从模板添加"
            normalColor: Theme.accent
            tapAction: () => {
                sheet.close();
                addState.addFromTemplates();
            }
        }
    }
}
