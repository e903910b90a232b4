pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// The task edit sheet: name, notes, sub-steps, difficulty and colour of one task, saved at once
// as a new record (refresh off). Untouched sub-step text keeps the steps as they are.
NeoSheet {
    id: sheet

    /// A row's task handle or a task id.
    property var todo
    readonly property alias dialogState: editState

    /// Closed for good (the opener then deletes the sheet).
    signal dismissed

    objectName: "editTodoSheet"
    title: "编辑任务"
    onOpened: nameField.forceInputFocus()
    onClosed: dismissed()

    EditTodoDialogState {
        id: editState

        store: TodoController

        todo: sheet.todo
        onSaved: sheet.close()
    }

    Flickable {
        id: scroller

        width: parent.width
        height: Math.min(form.height, (sheet.parent ? sheet.parent.height * sheet.maximumHeightFraction : 800) - 110)
        implicitHeight: height
        contentWidth: width
        contentHeight: form.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {
        }

        Column {
            id: form

            width: scroller.width
            spacing: 14

            NeoColorPicker {
                objectName: "editTodoColors"
                width: parent.width
                selectedColorText: editState.colorText
                onColorPicked: (colour, colorText) => editState.colorText = colorText
            }

            NeoTextField {
                id: nameField

                objectName: "editTodoName"
                width: parent.width
                label: "想做什么？"
                text: editState.name
                errorText: editState.nameError
                onTextEdited: text => editState.name = text
            }

            Column {
                width: parent.width
                spacing: 6

                TaskTextArea {
                    objectName: "editTodoNotes"
                    width: parent.width
                    hint: "添加备注..."
                    minimumLines: 3
                    maximumLines: 5
                    text: editState.content
                    onEdited: text => editState.content = text
                }

                Text {
                    objectName: "editTodoNotesError"
                    width: parent.width
                    leftPadding: 4
                    text: editState.contentError
                    visible: text !== ""
                    color: Theme.error
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }

            Column {
                width: parent.width
                spacing: 6

                TaskTextArea {
                    objectName: "editTodoSteps"
                    width: parent.width
                    hint: "子任务（每行一个）"
                    minimumLines: 3
                    maximumLines: 8
                    text: editState.subtaskText
                    onEdited: text => editState.subtaskText = text
                }

                Text {
                    objectName: "editTodoStepsError"
                    width: parent.width
                    leftPadding: 4
                    text: editState.subtaskError
                    visible: text !== ""
                    color: Theme.error
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }

            Text {
                text: "任务难度"
                color: Theme.mainText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }

            ListView {
                objectName: "levelChips"
                width: parent.width
                height: 44 + 16
                orientation: ListView.Horizontal
                spacing: 10
                leftMargin: 4
                rightMargin: 4
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: editState.levels

                delegate: Item {
                    id: chip

                    required property int modelData
                    readonly property bool selected: modelData === editState.level

                    objectName: "levelChip" + modelData
                    width: 44
                    height: ListView.view.height

                    NeoShadow {
                        anchors.fill: box
                        radius: box.radius
                        shadows: NeoShadows.regular(Theme.withAlpha(Theme.accent, 0.35))
                        opacity: chip.selected ? 1 : 0
                        opaqueBox: true

                        Behavior on opacity  {
                            NumberAnimation {
                                duration: 200
                            }
                        }
                    }

                    Rectangle {
                        id: box

                        anchors.centerIn: parent
                        width: 44
                        height: 44
                        radius: 12
                        color: chip.selected ? Theme.accent : Theme.card
                        border.width: 1
                        border.color: chip.selected ? Theme.accent : Theme.border

                        Behavior on color  {
                            ColorAnimation {
                                duration: 200
                            }
                        }

                        Text {
                            anchors.centerIn: parent
                            text: chip.modelData
                            color: chip.selected ? "white" : Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 16
                            font.weight: Font.Bold

                            Behavior on color  {
                                ColorAnimation {
                                    duration: 200
                                }
                            }
                        }
                    }

                    MouseArea {
                        anchors.fill: box
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            HapticFeedback.tap();
                            editState.level = chip.modelData;
                        }
                    }
                }
            }

            NeoButton {
                objectName: "editTodoSave"
                width: parent.width
                text: "保存修改"
                color: Theme.accent
                borderColor: Theme.accent
                tapAction: editState.withinLimits ? () => editState.startSave() : null
            }
        }
    }
}
