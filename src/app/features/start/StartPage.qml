pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// The home screen's start page: the dashboard card, the combo countdown, the tip banner,
// then, centred in the remaining space, the big start button above the open tasks as emoji
// bubbles (or the empty state); the round add button floats in the bottom right corner.
Item {
    id: page

    /// Room kept free at the bottom for the floating tab bar.
    property real bottomInset: 0
    /// [{todoId, emoji, completed}] for every task with status 0.
    property var startTasks: []
    readonly property int bubbleSize: 48
    readonly property int bubbleSpacing: 12
    // Kept free above the bottom inset for the floating add button, so it never covers a bubble.
    readonly property real addButtonRoom: addButton.height + addButton.anchors.bottomMargin - bottomInset

    // The bubbles cut into centred rows of as many as fit.
    objectName: "startPage"

    Flickable {
        id: scroll

        objectName: "startScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + page.bottomInset + page.addButtonRoom + 16)
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column

            x: 16
            y: 16
            width: scroll.width - 32
            spacing: 16

            DashboardCard {
                width: parent.width
            }

            ComboCountdown {
                width: parent.width
                warningColor: "#E28C8C"
            }

            TipsView {
                width: parent.width
                accentColor: "#4F8FD6"
            }

            // The remaining space, with the start button and the bubbles centred in it.
            Item {
                id: heroArea

                width: parent.width
                height: Math.max(scroll.height - y - column.y - page.bottomInset - page.addButtonRoom - 16, hero.implicitHeight + 32)

                Column {
                    id: hero

                    anchors.centerIn: parent
                    width: parent.width
                    spacing: 28

                    StartButton {
                        objectName: "startButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                    }

                    // A centred wrapping row of bubbles. Only the rows near the visible part
                    // of the page have items, so an account with thousands of open tasks opens
                    // as fast as one with ten.
                    Item {
                        id: bubbleField

                        readonly property int count: page.startTasks.length
                        readonly property real cell: page.bubbleSize + page.bubbleSpacing
                        readonly property int perRow: Math.max(1, Math.floor((hero.width + page.bubbleSpacing) / cell))
                        readonly property int rows: Math.ceil(count / perRow)
                        // The field's top in the page's scrolled content.
                        readonly property real fieldTop: column.y + heroArea.y + hero.y + y
                        // Items for a screenful of rows plus a margin; scrolling moves them onto
                        // other tasks instead of making new ones.
                        readonly property int capacity: Math.min(count, (Math.ceil(scroll.height / cell) + 3) * perRow)
                        readonly property int firstRow: Math.max(0, Math.min(rows - Math.ceil(capacity / perRow),
                                                                             Math.floor((scroll.contentY - fieldTop) / cell) - 1))
                        readonly property int firstIndex: firstRow * perRow
                        // The bubbles are one Tab stop, as a list is: the current bubble while
                        // it shows, else the first that shows; the arrows move inside.
                        property int currentIndex: 0
                        readonly property int shownFirst: Math.max(0, Math.floor((scroll.contentY - fieldTop - page.bubbleSize) / cell) + 1) * perRow
                        readonly property int shownLast: Math.min(count, Math.ceil((scroll.contentY + scroll.height - fieldTop) / cell) * perRow) - 1
                        readonly property int tabStop: currentIndex >= shownFirst && currentIndex <= shownLast ? currentIndex : shownFirst

                        function focusBubble(target) {
                            currentIndex = target;
                            const top = fieldTop + Math.floor(target / perRow) * cell;
                            if (top < scroll.contentY)
                                scroll.contentY = top;
                            else if (top + page.bubbleSize > scroll.contentY + scroll.height)
                                scroll.contentY = top + page.bubbleSize - scroll.height;
                            const bubble = bubbles.itemAt(target - firstIndex);
                            if (bubble)
                                bubble.forceActiveFocus();
                        }

                        function step(key) {
                            const at = currentIndex;
                            switch (key) {
                            case Qt.Key_Left:
                                return at > 0 ? at - 1 : at;
                            case Qt.Key_Right:
                                return at < count - 1 ? at + 1 : at;
                            case Qt.Key_Up:
                                return at >= perRow ? at - perRow : at;
                            case Qt.Key_Down:
                                return Math.floor(at / perRow) < rows - 1 ? Math.min(count - 1, at + perRow) : at;
                            case Qt.Key_Home:
                                return 0;
                            case Qt.Key_End:
                                return count - 1;
                            }
                            return -1;
                        }

                        objectName: "taskBubbles"
                        width: parent.width
                        height: rows > 0 ? rows * cell - page.bubbleSpacing : 0
                        visible: count > 0
                        Keys.onPressed: event => {
                            if ((event.modifiers & ~Qt.KeypadModifier) !== Qt.NoModifier)
                                return;
                            const target = step(event.key);
                            if (target < 0)
                                return;
                            event.accepted = true;
                            if (target !== currentIndex)
                                focusBubble(target);
                        }

                        Repeater {
                            id: bubbles

                            model: bubbleField.capacity

                            delegate: TaskBubble {
                                required property int index

                                readonly property int taskIndex: bubbleField.firstIndex + index
                                readonly property int row: Math.floor(taskIndex / bubbleField.perRow)
                                readonly property int inRow: Math.min(bubbleField.perRow, bubbleField.count - row * bubbleField.perRow)
                                readonly property var task: page.startTasks[taskIndex]

                                x: (bubbleField.width - (inRow * bubbleField.cell - page.bubbleSpacing)) / 2
                                   + (taskIndex % bubbleField.perRow) * bubbleField.cell
                                y: row * bubbleField.cell
                                // The margin rows stay built but out of the frame's walk.
                                visible: task !== undefined && bubbleField.fieldTop + y + height > scroll.contentY
                                         && bubbleField.fieldTop + y < scroll.contentY + scroll.height
                                emoji: task ? task.emoji : ""
                                completed: task ? task.completed : false
                                todoId: task ? task.todoId : -1
                                spokenName: task ? task.spokenName : ""
                                // Qt refuses to drop it from the focused item: it goes once focus has left.
                                activeFocusOnTab: taskIndex === bubbleField.tabStop || activeFocus
                                onActiveFocusChanged: if (activeFocus)
                                    bubbleField.currentIndex = taskIndex
                                // Scrolling moved this item onto another task: the ring goes with it.
                                onTaskIndexChanged: if (activeFocus)
                                    bubbleField.currentIndex = taskIndex
                            }
                        }
                    }

                    Column {
                        id: emptyState

                        objectName: "startEmptyState"
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 10
                        visible: page.startTasks.length === 0
                        opacity: 0
                        onVisibleChanged: if (visible)
                            fadeIn.restart()
                        Component.onCompleted: if (visible)
                            fadeIn.restart()

                        NumberAnimation {
                            id: fadeIn

                            target: emptyState
                            property: "opacity"
                            from: 0
                            to: 1
                            duration: 600
                        }

                        NeoIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: "inbox"
                            size: 40
                            color: Theme.withAlpha(Theme.secondaryText, 0.6)
                        }

                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "暂无待办，享受当下"
                            color: Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                        }
                    }
                }
            }
        }
    }

    NeoButton {
        id: addButton

        objectName: "startAddButton"
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: page.bottomInset + 8
        width: 56
        height: 56
        radius: 28
        padding: 0
        color: Theme.accent
        borderColor: Theme.accent
        textColor: "white"
        icon: "plus"
        iconSize: 26
        accessibleName: "添加任务"
        tapAction: () => AppActions.showAddTodoDialog()
    }
}
