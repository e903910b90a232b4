pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// The home screen's "清单" tab: the tasks to do now, later and the completed ones, in one
// scrolling column. Rows of the first two sections move by their grip and swipe sideways.
Item {
    id: page

    /// Room kept free at the bottom for a floating tab bar over the page.
    property real bottomInset: 0
    /// How far the list must be pulled down to refresh.
    readonly property real refreshDistance: 72
    readonly property alias taskState: listState

    objectName: "taskListPage"

    // The arrow keys: moves the current row and scrolls it into view.
    function moveCurrent(step) {
        listState.moveCurrent(step);
        const id = listState.currentId;
        if (id === undefined)
            return;
        const sections = [[nowSection, listState.nowTasks], [laterList, listState.laterTasks]];
        for (const [section, model] of sections) {
            const span = section.rowSpan(model.indexOfId(id));
            if (span) {
                _reveal(span.top, span.bottom);
                return;
            }
        }
    }

    function _reveal(top, bottom) {
        const margin = 12;
        const visibleBottom = scroll.contentY + scroll.height - page.bottomInset;
        if (top < scroll.contentY + margin)
            scroll.contentY = Math.max(0, top - margin);
        else if (bottom > visibleBottom - margin)
            scroll.contentY = Math.min(scroll.contentHeight - scroll.height, bottom - scroll.height + page.bottomInset + margin);
    }

    component SectionHeader: Row {
        id: header

        property string title
        property int count

        spacing: 8

        Text {
            anchors.baseline: countText.baseline
            text: header.title
            color: "#0F172A"
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Bold
        }
        Text {
            id: countText

            objectName: "sectionCount"
            text: header.count
            color: "#64748B"
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }

    TaskListState {
        id: listState

        store: TodoController
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    Flickable {
        id: scroll

        objectName: "taskListScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.y + content.height + 120 + page.bottomInset
        boundsBehavior: Flickable.DragAndOvershootBounds
        onDragEnded: {
            if (contentY <= -page.refreshDistance)
                listState.refresh();
        }

        ScrollBar.vertical: ScrollBar {
        }

        Column {
            id: content

            x: 16
            y: 16
            width: scroll.width - 32
            spacing: 10

            SectionHeader {
                objectName: "nowHeader"
                title: "现在做"
                count: listState.nowTasks.count
            }

            TaskSectionList {
                id: nowSection

                pageScroll: scroll
                listName: "nowList"
                topInPage: content.y + y
                section: TaskListState.Now
                sectionState: listState
                model: listState.nowTasks
                visible: count > 0
            }

            NeoSurface {
                objectName: "emptyCard"
                width: parent.width
                shadow: false
                padding: 24
                visible: listState.nowTasks.count === 0

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "暂无任务，快去添加吧！"
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }

            Column {
                id: laterSection

                objectName: "laterSection"
                width: parent.width
                spacing: 10
                topPadding: 12
                visible: listState.laterTasks.count > 0

                SectionHeader {
                    title: "以后再做"
                    count: listState.laterTasks.count
                }

                TaskSectionList {
                    id: laterList

                    pageScroll: scroll
                    listName: "laterList"
                    topInPage: content.y + laterSection.y + y
                    section: TaskListState.Later
                    sectionState: listState
                    model: listState.laterTasks
                }
            }

            Column {
                id: completedSection

                objectName: "completedSection"
                width: parent.width
                spacing: 6
                topPadding: 12
                visible: listState.completedTasks.count > 0

                SectionHeader {
                    title: "已完成"
                    count: listState.completedTasks.count
                }

                TaskSectionList {
                    pageScroll: scroll
                    listName: "completedList"
                    topInPage: content.y + completedSection.y + y
                    model: listState.completedTasks
                    rowSpacing: 6

                    rowDelegate: CompletedTaskRow {
                        width: content.width
                    }
                }
            }
        }
    }

    PullRefreshIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        pull: Math.max(0, -scroll.contentY)
        distance: page.refreshDistance
        refreshing: listState.refreshing
    }

    // The floating add button.
    Item {
        function add() {
            HapticFeedback.tap();
            AppActions.showAddTodoDialog();
        }

        objectName: "addTodoButton"
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: "添加任务"
        Accessible.onPressAction: add()
        Keys.onSpacePressed: add()
        Keys.onReturnPressed: add()
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 20
        anchors.bottomMargin: 20 + page.bottomInset
        width: 56
        height: 56

        NeoShadow {
            anchors.fill: parent
            radius: 28
            shadows: NeoShadows.elevation(4)
            opaqueBox: true
        }
        Rectangle {
            anchors.fill: parent
            radius: 28
            color: addArea.pressed ? Qt.darker(Theme.accent, 1.08) : Theme.accent

            NeoIcon {
                anchors.centerIn: parent
                name: "plus"
                size: 32
                color: "white"
            }
        }
        MouseArea {
            id: addArea

            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: parent.add()
        }

        NeoFocusRing {
            controlRadius: 28
            shown: parent.activeFocus
            ringColor: Theme.mainText
            halo: true
        }
    }
}
