pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// The template sheet: colour, level chips "Lv.0"–"Lv.5", name, content and sub-steps (one per
// line), with "取消" and "保存". The texts live in the screen's state and are refilled on opening.
NeoSheet {
    id: sheet

    property TodoTemplateState templateState
    readonly property TemplateDialogState dialogState: templateState ? templateState.dialog : null

    objectName: "templateEditSheet"
    title: dialogState && dialogState.isNew ? "新建模板" : "编辑模板"
    onOpened: nameField.forceInputFocus()

    Flickable {
        id: scroller

        width: parent.width
        height: Math.min(form.height, (sheet.parent ? sheet.parent.height * sheet.maximumHeightFraction : 800) - 110)
        implicitHeight: height
        contentWidth: width
        contentHeight: form.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: form

            width: scroller.width
            spacing: 14

            NeoColorPicker {
                objectName: "templateColors"
                width: parent.width
                selectedColorText: sheet.dialogState ? sheet.dialogState.colorText : ""
                onColorPicked: (colour, colorText) => sheet.dialogState.colorText = colorText
            }

            Text {
                text: "任务级别"
                color: Theme.mainText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }

            Flow {
                width: parent.width
                spacing: 8

                Repeater {
                    model: sheet.dialogState ? sheet.dialogState.levels : []

                    delegate: Rectangle {
                        id: chip

                        required property int modelData
                        readonly property bool selected: sheet.dialogState && modelData === sheet.dialogState.level

                        objectName: "templateLevel" + modelData
                        width: chipText.implicitWidth + 28
                        height: 34
                        radius: 17
                        color: selected ? "#EAF2FB" : Theme.card
                        border.width: selected ? 2 : 1
                        border.color: selected ? Theme.accent : Theme.border

                        Behavior on color {
                            ColorAnimation {
                                duration: 150
                            }
                        }

                        Text {
                            id: chipText

                            anchors.centerIn: parent
                            text: "Lv." + chip.modelData
                            color: chip.selected ? Theme.accent : Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.weight: chip.selected ? Font.Bold : Font.Medium
                        }

                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: {
                                HapticFeedback.selectionClick();
                                sheet.dialogState.level = chip.modelData;
                            }
                        }
                    }
                }
            }

            Column {
                width: parent.width
                spacing: 6

                TaskTextArea {
                    id: nameField

                    objectName: "templateName"
                    width: parent.width
                    hint: "模板名称"
                    minimumLines: 1
                    maximumLines: 3
                    text: sheet.dialogState ? sheet.dialogState.name : ""
                    onEdited: text => sheet.dialogState.name = text
                }

                Text {
                    objectName: "templateNameError"
                    width: parent.width
                    leftPadding: 4
                    text: sheet.dialogState ? sheet.dialogState.nameError : ""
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
                    objectName: "templateContent"
                    width: parent.width
                    hint: "任务内容（选填）"
                    minimumLines: 1
                    maximumLines: 16
                    text: sheet.dialogState ? sheet.dialogState.content : ""
                    onEdited: text => sheet.dialogState.content = text
                }

                Text {
                    objectName: "templateContentError"
                    width: parent.width
                    leftPadding: 4
                    text: sheet.dialogState ? sheet.dialogState.contentError : ""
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
                    objectName: "templateSubtasks"
                    width: parent.width
                    hint: "子任务（每行一个）"
                    minimumLines: 3
                    maximumLines: 6
                    text: sheet.dialogState ? sheet.dialogState.subtaskText : ""
                    onEdited: text => sheet.dialogState.subtaskText = text
                }

                Text {
                    objectName: "templateSubtasksError"
                    width: parent.width
                    leftPadding: 4
                    text: sheet.dialogState ? sheet.dialogState.subtaskError : ""
                    visible: text !== ""
                    color: Theme.error
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }

            Row {
                x: parent.width - width
                spacing: 12

                NeoButton {
                    objectName: "templateCancel"
                    text: "取消"
                    horizontalPadding: 24
                    tapAction: () => sheet.close()
                }

                NeoButton {
                    objectName: "templateSave"
                    text: "保存"
                    horizontalPadding: 28
                    color: Theme.accent
                    borderColor: Theme.accent
                    tapAction: sheet.dialogState && sheet.dialogState.withinLimits ? () => {
                        sheet.templateState.saveTemplateDialog();
                        sheet.close();
                    } : null
                }
            }
        }
    }
}
