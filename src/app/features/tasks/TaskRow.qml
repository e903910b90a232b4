pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// A row of the "现在做" or "以后再做" list: the task card, a grip to drag the row by, and the
// sideways swipes (right completes, left moves the task between now and later).
SwipeDelegate {
    id: row

    required property var todo
    required property var todoId
    required property string name
    required property var colorText
    required property int status
    required property bool completed
    required property int index

    /// TaskListState.Now or TaskListState.Later.
    property int section: TaskListState.Now
    property TaskListState listState
    /// Drawn while dragged: the now list's soft black shadow, or the usual lifted look.
    property var dragShadows: NeoShadows.elevation(6)

    readonly property bool dragging: grip.pressed
    /// The row the arrow keys rest on.
    readonly property bool isCurrent: listState !== null && listState.currentId !== undefined && listState.currentId === todoId
    /// How far the row is drawn away from its slot while dragged (the slot moves as rows pass).
    readonly property alias dragOffset: grip.dragOffset

    objectName: "taskRow_" + (todoId !== null && todoId !== undefined ? todoId : index)
    width: ListView.view ? ListView.view.width : implicitWidth
    height: card.implicitHeight
    padding: 0
    z: dragging ? 10 : 0
    transform: Translate {
        y: row.dragOffset
    }
    swipe.enabled: !dragging
    onClicked: card.openTodoDetail()
    Keys.onReturnPressed: card.openTodoDetail()
    Keys.onEnterPressed: card.openTodoDetail()
    Accessible.role: Accessible.ListItem
    Accessible.name: card.spokenName
    swipe.onCompleted: {
        if (swipe.position > 0)
            listState.completeAt(section, index);
        else
            listState.toggleLaterAt(section, index);
    }

    background: Item {
    }

    // Revealed when the row is swiped to the right.
    swipe.left: Rectangle {
        objectName: "completeBackground"
        width: row.width
        height: row.height
        radius: 16
        color: Theme.success

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            NeoIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "check"
                size: 22
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "完成"
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
            }
        }
    }

    // Revealed when the row is swiped to the left.
    swipe.right: Rectangle {
        objectName: "laterBackground"
        width: row.width
        height: row.height
        x: 0
        radius: 16
        color: Theme.accent

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            NeoIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: row.section === TaskListState.Now ? "clock" : "undo"
                size: 22
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: row.section === TaskListState.Now ? "推迟" : "还原"
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
            }
        }
    }

    contentItem: Item {
        implicitHeight: card.implicitHeight

        NeoShadow {
            anchors.fill: surface
            radius: surface.radius
            shadows: row.dragShadows
            visible: row.dragging
            opaqueBox: true
        }

        NeoSurface {
            id: surface

            anchors.fill: parent
            radius: 16
            padding: 0
            shadow: !row.dragging
        }

        NeoFocusRing {
            objectName: "currentRowRing"
            anchors.fill: surface
            controlRadius: surface.radius
            shown: row.isCurrent || row.visualFocus
        }

        TodoListItem {
            id: card

            anchors.left: parent.left
            anchors.right: grip.left
            anchors.verticalCenter: parent.verticalCenter
            todo: row.todo
            todoId: row.todoId
            name: row.name
            colorText: row.colorText
            status: row.status
            completed: row.completed
            tappable: false
        }

        ReorderGrip {
            id: grip

            objectName: "dragHandle"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 40
            rowItem: row
            rowIndex: row.index
            onMoveRequested: (from, to) => row.listState.previewMove(row.section, from, to)
            onDropped: row.listState.commitOrder(row.section)
        }
    }
}
