import QtQuick
import Quendra

// The one-line card of a task: its emoji (or a play icon), its title and state, and a "more"
// button with the task's menu. It keeps no data: the row that shows it hands everything in.
Item {
    id: card

    /// The row's record as an opaque handle, for the menu's actions.
    property var todo
    /// The task id, or null for a task the backend has not stored.
    property var todoId: null
    property string name
    /// The colour text, or null when the task has none.
    property var colorText: null
    property int status: 0
    property bool completed: false
    /// Optional function() run after the card deleted the task or marked it not completed.
    property var changeCallback: null
    /// Whether the card handles its own taps; a row that swipes takes the taps itself (a tap
    /// handler would accept the press and leave the row's swipe nothing to follow).
    property bool tappable: true

    readonly property var parts: TodoCard.split(name)
    readonly property string emoji: parts.emoji
    readonly property string title: parts.title
    readonly property color taskColor: TaskColors.colorFromString(colorText)
    readonly property bool hasId: todoId !== undefined && todoId !== null
    /// "emoji name，难度 n，state" for assistive technology; read again when the row's fields change.
    readonly property string spokenName: {
        void name;
        void status;
        void completed;
        return TodoCard.spokenName(todo);
    }
    readonly property bool opens: tappable && !completed && hasId
    /// The shared element's tag; the detail screen's header dot bears the same one.
    readonly property string heroTag: hasId && !completed ? "todo_focus_" + todoId : ""

    function openTodoDetail() {
        if (hasId)
            AppActions.openTodo(todoId);
    }

    function showMenuDialog() {
        TaskDialogs.showTodoMenu(todo, changeCallback);
    }

    objectName: "todoListItem"
    activeFocusOnTab: opens
    Accessible.role: Accessible.ListItem
    Accessible.name: spokenName
    Accessible.focusable: opens
    Accessible.onPressAction: openTodoDetail()
    Keys.onReturnPressed: openTodoDetail()
    Keys.onEnterPressed: openTodoDetail()
    implicitWidth: 320
    implicitHeight: completed ? Math.max(40, row.implicitHeight + 12) : Math.max(60, row.implicitHeight + 20)

    TapHandler {
        objectName: "todoCardTap"
        enabled: card.tappable && !card.completed
        gesturePolicy: TapHandler.DragThreshold
        onTapped: card.openTodoDetail()
    }

    HoverHandler {
        enabled: !card.completed
        cursorShape: Qt.PointingHandCursor
    }

    Row {
        id: row

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: card.completed ? 4 : 12
        anchors.rightMargin: 2
        spacing: card.completed ? 8 : 10

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: 28
            radius: 1.5
            color: card.taskColor
            visible: !card.completed
        }

        Item {
            objectName: "todoIconSlot"
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            height: 34
            visible: !card.completed
            Hero.tag: card.heroTag

            Text {
                anchors.centerIn: parent
                text: EmojiText.glyphs(card.emoji)
                font.family: Theme.emojiFontFamily
                font.pixelSize: 22
                visible: card.emoji !== ""
            }

            NeoIcon {
                anchors.centerIn: parent
                name: "play"
                size: 22
                color: card.taskColor
                visible: card.emoji === ""
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: EmojiText.glyphs(card.emoji)
            font.family: Theme.emojiFontFamily
            font.pixelSize: 18
            visible: card.completed && card.emoji !== ""
        }

        EmojiLabel {
            objectName: "todoTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - x - moreButton.width - row.spacing
            text: card.title
            elide: Text.ElideRight
            maximumLineCount: 2
            wrapMode: Text.Wrap
            color: card.completed || card.status === 1 ? Theme.secondaryText : Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: card.completed ? 12 : 13
            font.weight: card.completed ? Font.Normal : Font.Medium
            font.strikeout: card.completed
        }

        NeoIconButton {
            id: moreButton

            objectName: "todoMoreButton"
            anchors.verticalCenter: parent.verticalCenter
            icon: "more-vert"
            iconSize: 20
            iconColor: Theme.secondaryText
            color: "transparent"
            borderColor: "transparent"
            shadow: false
            tapAction: () => card.showMenuDialog()
        }
    }

    NeoFocusRing {
        objectName: "focusRing"
        controlRadius: 16
        shown: card.activeFocus
    }
}
