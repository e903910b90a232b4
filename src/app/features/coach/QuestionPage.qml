import QtQuick
import QtQuick.Controls
import Quendra

// The procrastination coach: a scripted dialogue about the task being put off and why, one page
// at a time in the coach's frame. Opened with `Navigator.push("QuestionPage")`.
BasePage {
    id: page

    /// The dialogue's logic (tests and previews drive it).
    readonly property alias pageState: coach

    objectName: "questionPage"
    pageName: coach.pageName

    QuestionPageState {
        id: coach

        store: TodoController
    }

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (coach.pageName) {
            case "SelectView":
                return selectPage;
            case "AddTaskView":
                return addTaskPage;
            case "AbsoluteView":
                return planPage;
            default:
                return questionPage;
            }
        }
    }

    // Qt 6.4's Loader refuses bound components, so this file cannot be bound and the linter
    // cannot follow ids into the components below.
    // qmllint disable unqualified
    Component {
        id: questionPage

        Item {
            QuestionLayout {
                anchors.fill: parent
                pageState: coach

                OptionButtons {
                    objectName: "options"
                    anchors.bottom: parent.bottom
                    width: parent.width
                    pageState: coach
                }
            }

            // The reframing is still on its way and nothing of it has arrived.
            Row {
                objectName: "reframeWaiting"
                spacing: 10
                visible: coach.pageName === "HardTaskView2" && coach.reframeRunning && coach.questionText === ""

                BusyIndicator {
                    width: 24
                    height: 24
                    running: parent.visible
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "正在思考…"
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }
        }
    }

    Component {
        id: selectPage

        QuestionLayout {
            pageState: coach

            ListView {
                id: taskList

                objectName: "selectList"
                // Like every page's options, the rows sit at the bottom; a long list scrolls.
                anchors.bottom: parent.bottom
                width: parent.width
                height: Math.min(contentHeight, parent.height)
                clip: true
                spacing: 8
                boundsBehavior: Flickable.StopAtBounds
                model: coach.openTaskNames

                ScrollBar.vertical: ScrollBar {}

                delegate: Rectangle {
                    id: row

                    required property int index
                    required property string modelData

                    objectName: "selectRow_" + index
                    width: taskList.width - 12
                    height: rowName.implicitHeight + 28
                    radius: 12
                    color: rowTap.pressed ? Theme.border : rowHover.hovered ? Theme.windowBackground : Theme.card
                    border.width: 1
                    border.color: Theme.border

                    EmojiLabel {
                        id: rowName

                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        text: row.modelData
                        wrapMode: Text.Wrap
                        color: Theme.mainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                    }

                    HoverHandler {
                        id: rowHover

                        cursorShape: Qt.PointingHandCursor
                    }

                    TapHandler {
                        id: rowTap

                        onTapped: coach.selectTask(row.index)
                    }
                }
            }
        }
    }

    Component {
        id: addTaskPage

        QuestionLayout {
            pageState: coach

            Column {
                anchors.bottom: parent.bottom
                width: parent.width
                spacing: 16

                NeoTextField {
                    id: nameField

                    objectName: "newTaskName"
                    width: parent.width
                    label: "任务名称"
                    text: coach.newTaskName
                    onTextChanged: coach.newTaskName = text
                    onAccepted: coach.choose(0)

                    // Ready to type as soon as the field shows.
                    Connections {
                        function onOptionsHiddenChanged() {
                            if (!coach.optionsHidden)
                                nameField.forceInputFocus();
                        }

                        target: coach
                    }
                }

                OptionButtons {
                    objectName: "options"
                    width: parent.width
                    pageState: coach
                    busy: coach.creating
                }
            }
        }
    }

    Component {
        id: planPage

        Item {
            GeneAiText {
                objectName: "planText"
                anchors.top: parent.top
                anchors.bottom: planOptions.top
                anchors.bottomMargin: planOptions.visible ? 20 : 0
                width: parent.width
                text: coach.planText
                waiting: coach.planRunning
            }

            OptionButtons {
                id: planOptions

                objectName: "options"
                anchors.bottom: parent.bottom
                width: parent.width
                visible: !coach.optionsHidden
                pageState: coach
                onVisibleChanged: if (visible)
                    planFade.restart()

                NumberAnimation {
                    id: planFade

                    target: planOptions
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: 300
                }
            }
        }
    }
    // qmllint enable unqualified
}
