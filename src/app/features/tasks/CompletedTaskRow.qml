import QtQuick
import Quendra

// A row of the "已完成" list: the time it was done beside the dimmed task card; it does not react.
Item {
    id: done

    required property var todo
    required property var todoId
    required property string name
    required property var colorText
    required property int status
    required property bool completed
    required property string completeTimeText

    objectName: "completedRow"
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
