pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// The completed-task calendar: days with finished work stand out; under the calendar the
// selected day's tasks, whose cards can reopen, mark not completed or delete them.
Item {
    id: view

    readonly property alias viewState: viewState

    // Bound to the row's id now: the row may be gone by the time the card calls back.
    function _changeCallback(todoId) {
        return () => viewState.removeTodo(todoId);
    }

    objectName: "browser"
    focus: true
    Keys.onEscapePressed: Navigator.pop()
    StackView.onActivated: forceActiveFocus()

    component BarButton: NeoIconButton {
        width: 40
        height: 40
        padding: 0
        radius: 12
        iconSize: 20
        color: "transparent"
        borderColor: "transparent"
        shadow: false
    }

    BrowserState {
        id: viewState

        store: TodoController
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    Item {
        id: appBar

        anchors.left: parent.left
        anchors.right: parent.right
        height: 84

        NeoButton {
            id: backButton

            objectName: "browserBack"
            accessibleName: "返回"
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            radius: 22
            padding: 0
            icon: "arrow-back"
            textColor: Theme.mainText
            tapAction: () => Navigator.pop()
        }

        Text {
            objectName: "browserTitle"
            anchors.left: backButton.right
            anchors.leftMargin: 14
            anchors.right: actions.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: viewState.selectedDayText
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.Bold
            elide: Text.ElideRight
        }

        Row {
            id: actions

            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            BarButton {
                objectName: "browserPreviousDay"
                icon: "arrow-back"
                accessibleName: "前一天"
                tapAction: () => viewState.previousDay()
            }

            BarButton {
                objectName: "browserNextDay"
                icon: "arrow-forward"
                accessibleName: "下一天"
                tapAction: () => viewState.nextDay()
            }

            BarButton {
                objectName: "browserWeekFormat"
                icon: "view-day"
                accessibleName: "按周显示"
                tapAction: () => viewState.showWeek()
            }

            BarButton {
                objectName: "browserMonthFormat"
                icon: "calendar-month"
                accessibleName: "按月显示"
                tapAction: () => viewState.showMonth()
            }
        }
    }

    BusyIndicator {
        objectName: "browserLoading"
        anchors.centerIn: parent
        running: viewState.loading
        visible: running
    }

    Flickable {
        id: scroll

        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !viewState.loading
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column

            width: Math.min(scroll.width - 40, 640)
            x: (scroll.width - width) / 2
            spacing: 12

            NeoSurface {
                width: parent.width
                radius: 20
                padding: 12

                CompletedCalendar {
                    width: parent.width
                    viewState: view.viewState
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.border
            }

            Text {
                objectName: "browserEmptyDay"
                width: parent.width
                topPadding: 24
                visible: viewState.dayTodos.count === 0
                horizontalAlignment: Text.AlignHCenter
                text: "今天没有完成任何任务哦！"
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }

            Repeater {
                model: viewState.dayTodos

                delegate: NeoSurface {
                    id: row

                    required property var todo
                    required property var todoId
                    required property string name
                    required property var colorText
                    required property int status
                    required property bool completed

                    objectName: "browserDayRow"
                    width: column.width
                    height: card.implicitHeight + 8
                    radius: 14
                    padding: 4
                    shadow: false

                    TodoListItem {
                        id: card

                        width: parent.width
                        todo: row.todo
                        todoId: row.todoId
                        name: row.name
                        colorText: row.colorText
                        status: row.status
                        completed: row.completed
                        changeCallback: view._changeCallback(row.todoId)
                    }
                }
            }
        }
    }
}
