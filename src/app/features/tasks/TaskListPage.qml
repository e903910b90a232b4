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
        for (const view of [nowSection.view, laterList.view]) {
            const rows = view.contentItem.children;
            for (let i = 0; i < rows.length; ++i) {
                if (rows[i].objectName === "taskRow_" + id) {
                    _reveal(rows[i]);
                    return;
                }
            }
        }
    }

    function _reveal(row) {
        const margin = 12;
        const top = row.mapToItem(scroll.contentItem, 0, 0).y;
        const bottom = top + row.height;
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

    // A section's rows. The list is a window onto the part of the page in view that slides as
    // the page scrolls, so only the rows on screen have items: a list of ten thousand tasks
    // opens as fast as one of ten.
    component SectionList: Item {
        id: holder

        property string listName
        property int section
        property TaskListState sectionState
        property alias model: list.model
        readonly property alias count: list.count
        /// This item's top in the page's scrolled content.
        property real topInPage: 0
        property alias rowSpacing: list.spacing
        readonly property alias view: list
        /// The row of a task; the now and later lists' draggable row unless given.
        property Component rowDelegate: taskRow

        Component {
            id: taskRow

            TaskRow {
                section: holder.section
                listState: holder.sectionState
                dragShadows: holder.section === TaskListState.Now ? [{
                        "color": "#1F000000",
                        "offsetX": 0,
                        "offsetY": 0,
                        "blur": 10,
                        "spread": 0
                    }] : NeoShadows.elevation(6)
            }
        }

        width: parent ? parent.width : 0
        height: list.contentHeight

        ListView {
            id: list

            readonly property real windowTop: Math.max(0, Math.min(holder.height - height, scroll.contentY - holder.topInPage))

            function follow() {
                contentY = originY + windowTop;
            }

            objectName: holder.listName
            y: windowTop
            width: parent.width
            // Never empty: a list without height lays out no row and would never learn its size.
            height: Math.max(1, Math.min(holder.height, scroll.height))
            // Rows just outside the window stay made, so a row pushed down by an insertion is
            // not remade mid-move.
            displayMarginBeginning: 200
            displayMarginEnd: 200
            currentIndex: -1
            interactive: false
            spacing: 8
            onWindowTopChanged: follow()
            onOriginYChanged: follow()
            onHeightChanged: follow()
            // The rows above and below slide aside while a row is dragged or a section re-sorts.
            // A row displaced or moved while it was still fading in (a snapshot that re-sorts a
            // section right after adding to it) would keep the opacity its interrupted fade had
            // reached: these transitions finish the fade.
            displaced: Transition {
                NumberAnimation {
                    properties: "y"
                    duration: 200
                    easing.type: Easing.OutCubic
                }
                NumberAnimation {
                    property: "opacity"
                    to: 1
                    duration: 200
                }
            }
            move: Transition {
                NumberAnimation {
                    properties: "y"
                    duration: 200
                    easing.type: Easing.OutCubic
                }
                NumberAnimation {
                    property: "opacity"
                    to: 1
                    duration: 200
                }
            }
            remove: Transition {
                NumberAnimation {
                    property: "opacity"
                    to: 0
                    duration: 150
                }
            }
            add: Transition {
                NumberAnimation {
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: 200
                }
            }

            delegate: holder.rowDelegate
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

            SectionList {
                id: nowSection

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

                SectionList {
                    id: laterList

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

                SectionList {
                    listName: "completedList"
                    topInPage: content.y + completedSection.y + y
                    model: listState.completedTasks
                    rowSpacing: 6

                    rowDelegate: Item {
                        id: done

                        required property var todo
                        required property var todoId
                        required property string name
                        required property var colorText
                        required property int status
                        required property bool completed
                        required property string completeTimeText

                        objectName: "completedRow"
                        width: content.width
                        height: doneCard.implicitHeight

                        // Dimmed inside the row: the row's own opacity is the list's to fade.
                        Item {
                            objectName: "completedRowContent"
                            anchors.fill: parent
                            opacity: 0.7

                            Text {
                                id: time

                                anchors.left: parent.left
                                anchors.leftMargin: 4
                                anchors.verticalCenter: parent.verticalCenter
                                width: 40
                                text: done.completeTimeText
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 11
                                font.weight: Font.Medium
                            }

                            TodoListItem {
                                id: doneCard

                                anchors.left: time.right
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                todo: done.todo
                                todoId: done.todoId
                                name: done.name
                                colorText: done.colorText
                                status: done.status
                                completed: done.completed
                                changeCallback: () => {}
                            }
                        }
                    }
                }
            }
        }
    }

    // Pull-to-refresh: follows the pull, then spins until the fetch has answered.
    Item {
        id: refresher

        readonly property real pull: Math.max(0, -scroll.contentY)
        readonly property bool shown: listState.refreshing || pull > 4

        objectName: "refreshIndicator"
        anchors.horizontalCenter: parent.horizontalCenter
        y: listState.refreshing ? 20 : Math.min(pull, page.refreshDistance) - height + 12
        width: 40
        height: 40
        visible: shown
        opacity: listState.refreshing ? 1 : Math.min(1, pull / page.refreshDistance)

        NeoShadow {
            anchors.fill: parent
            radius: 20
            shadows: NeoShadows.elevation(2)
            opaqueBox: true
        }
        Rectangle {
            anchors.fill: parent
            radius: 20
            color: Theme.card
        }
        Canvas {
            id: arc

            property real sweep: listState.refreshing ? 0.75 : Math.min(0.8, refresher.pull / page.refreshDistance * 0.8)

            anchors.fill: parent
            anchors.margins: 10
            onSweepChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d");
                ctx.reset();
                ctx.lineWidth = 2.5;
                ctx.lineCap = "round";
                ctx.strokeStyle = "#4F8FD6";
                ctx.beginPath();
                const r = width / 2 - 1.5;
                ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + sweep * 2 * Math.PI);
                ctx.stroke();
            }

            RotationAnimator on rotation  {
                from: 0
                to: 360
                duration: 900
                loops: Animation.Infinite
                running: listState.refreshing && WindowPresence.shown
            }
        }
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
