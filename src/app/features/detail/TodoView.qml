pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// The task detail screen: the task found by id in the task store on every change, its notes,
// progress and top-level steps (tick, drag, delete, rewrite), the AI break-down while it has no
// steps, and the ways on: focus mode, completing at once, the edit sheet.
// Opened with `Navigator.push("TodoView", {todoId: id})`.
Item {
    id: view

    property double todoId: -1
    readonly property alias viewState: viewState

    objectName: "todoView"
    focus: true
    Keys.onEscapePressed: viewState.back()
    // Escape reaches the screen on top.
    StackView.onActivated: forceActiveFocus()

    TodoViewState {
        id: viewState

        store: TodoController
        runner: Decompositions

        todoId: view.todoId // qmllint disable type
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    // The task vanished (deleted elsewhere): nothing to show, but a way back.
    NeoIconButton {
        objectName: "todoViewEmptyBack"
        x: 16
        y: 14
        visible: !viewState.present
        icon: "arrow-back"
        color: "transparent"
        borderColor: "transparent"
        shadow: false
        tapAction: () => viewState.back()
    }

    Item {
        objectName: "todoViewContent"
        anchors.fill: parent
        visible: viewState.present

        Item {
            id: topBar

            anchors.left: parent.left
            anchors.right: parent.right
            height: 64

            NeoIconButton {
                objectName: "todoViewBack"
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                icon: "arrow-back"
                color: "transparent"
                borderColor: "transparent"
                shadow: false
                tapAction: () => viewState.back()
            }

            Text {
                anchors.centerIn: parent
                text: "任务详情"
                color: Theme.mainText
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.Bold
            }

            NeoIconButton {
                objectName: "todoViewEdit"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                icon: "edit"
                color: "transparent"
                borderColor: "transparent"
                shadow: false
                tapAction: () => AppActions.showEditTodoDialog(view.todoId)
            }
        }

        Column {
            id: header

            anchors.top: topBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            spacing: 6

            Row {
                width: parent.width
                spacing: 12

                Item {
                    width: 14
                    height: nameText.height

                    // The card's play icon lands here (same tag at both ends).
                    Rectangle {
                        objectName: "todoViewDot"
                        anchors.centerIn: parent
                        width: 14
                        height: 14
                        radius: 7
                        color: viewState.taskColor
                        Hero.tag: "todo_focus_" + view.todoId
                    }
                }

                EmojiLabel {
                    id: nameText

                    objectName: "todoViewName"
                    width: parent.width - 26
                    text: viewState.name
                    wrapMode: Text.Wrap
                    color: Theme.mainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 20
                    font.weight: Font.Bold
                }
            }

            Text {
                objectName: "todoViewContentText"
                x: 26
                width: parent.width - 26
                visible: viewState.content !== ""
                text: viewState.content
                wrapMode: Text.Wrap
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                lineHeight: 1.3
            }

            Item {
                width: 1
                height: 8
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.border
            }
        }

        // Progress of the top-level steps.
        Rectangle {
            id: progressTrack

            property real shown: viewState.hasSteps ? viewState.progress : 0

            objectName: "todoViewProgress"
            anchors.top: header.bottom
            anchors.topMargin: 12
            anchors.left: header.left
            anchors.right: header.right
            height: viewState.hasSteps ? 4 : 0
            radius: 2
            visible: viewState.hasSteps
            color: Theme.withAlpha(Theme.mainText, 0.08)

            Behavior on shown {
                NumberAnimation {
                    duration: 500
                    easing.type: Easing.OutCubic
                }
            }

            Rectangle {
                objectName: "todoViewProgressFill"
                height: parent.height
                width: parent.width * progressTrack.shown
                radius: 2
                color: viewState.taskColor
                opacity: 0.8
            }
        }

        // One of: the streaming answer, the step list, the break-down button.
        Item {
            id: main

            anchors.top: progressTrack.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: bottomBar.top

            Flickable {
                id: streamView

                objectName: "todoViewStream"
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                visible: viewState.decomposing
                contentWidth: width
                contentHeight: streamColumn.height + 24
                clip: true

                Column {
                    id: streamColumn

                    width: parent.width
                    spacing: 12

                    BusyIndicator {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 28
                        height: 28
                        running: streamView.visible
                    }

                    NeoButton {
                        objectName: "todoViewCancelBreakDown"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "取消"
                        textColor: Theme.accent
                        verticalPadding: 8
                        horizontalPadding: 24
                        tapAction: () => viewState.cancelBreakDown()
                    }

                    EmojiLabel {
                        objectName: "todoViewStreamText"
                        width: parent.width
                        text: viewState.buffer.text
                        wrapMode: Text.Wrap
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        lineHeight: 1.3
                    }
                }
            }

            ListView {
                id: stepList

                objectName: "todoViewSteps"
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                visible: !viewState.decomposing && viewState.hasSteps
                model: viewState.steps
                spacing: 8
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                // The last row can scroll clear of the bottom bar.
                bottomMargin: 100
                displaced: Transition {
                    NumberAnimation {
                        properties: "y"
                        duration: 180
                        easing.type: Easing.OutCubic
                    }
                }

                ScrollBar.vertical: ScrollBar {
                    policy: ScrollBar.AlwaysOn
                }

                delegate: TodoStepRow {
                    width: stepList.width - 12
                    taskColor: viewState.taskColor
                    stepsState: view.viewState
                }
            }

            BreakButton {
                objectName: "todoViewBreak"
                anchors.centerIn: parent
                width: Math.min(parent.width - 64, 360)
                visible: !viewState.decomposing && !viewState.hasSteps
                todoId: view.todoId
            }
        }

        // Bottom bar on white with a soft upward shadow.
        Item {
            id: bottomBar

            objectName: "todoViewBottomBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: bar.implicitHeight + 32

            NeoShadow {
                anchors.fill: parent
                radius: 0
                opaqueBox: true
                shadows: [{
                        "color": "#140F172A",
                        "offsetX": 0,
                        "offsetY": -4,
                        "blur": 16,
                        "spread": 0
                    }]
            }
            Rectangle {
                anchors.fill: parent
                color: "white"
            }

            Column {
                id: bar

                anchors.fill: parent
                anchors.margins: 16
                spacing: 12

                NeoButton {
                    objectName: "todoViewFocus"
                    width: parent.width
                    visible: viewState.canFocus
                    text: "开始专注模式"
                    icon: "play"
                    color: Theme.accent
                    borderColor: Theme.accent
                    tapAction: () => viewState.startFocus()
                }

                Row {
                    width: parent.width
                    spacing: 12

                    NeoButton {
                        objectName: "todoViewEditSteps"
                        width: (parent.width - parent.spacing) / 2
                        text: "手动编辑"
                        icon: "note-edit"
                        textColor: Theme.accent
                        tapAction: () => TaskDialogs.showAddSubtaskDialog(viewState)
                    }

                    NeoButton {
                        readonly property bool primary: viewState.allDone

                        objectName: "todoViewComplete"
                        width: (parent.width - parent.spacing) / 2
                        text: "直接完成"
                        icon: "check-circle-outline"
                        color: primary ? Theme.accent : Theme.card
                        borderColor: primary ? Theme.accent : Theme.border
                        textColor: primary ? "white" : Theme.accent
                        tapAction: () => viewState.completeNow()
                    }
                }
            }
        }
    }
}
