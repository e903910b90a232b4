import QtQuick
import Quendra

// PLACEHOLDER until the task detail screen arrives: shows the task's name under the header dot
// that the card's hero transition lands on. Replace the whole file; keep `todoId` and put
// `Hero.tag: "todo_focus_" + todoId` on the new header dot.
Item {
    id: view

    required property var todoId

    readonly property int _revision: TodoController.todos.count
    readonly property var _task: {
        _revision;
        for (let i = 0; i < TodoController.todos.count; ++i) {
            const t = TodoController.todos.get(i);
            if (t.todoId === view.todoId)
                return t;
        }
        return null;
    }

    objectName: "todoView"

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    NeoIconButton {
        objectName: "todoViewBack"
        x: 16
        y: 16
        icon: "arrow-back"
        shadow: false
        tapAction: () => Navigator.pop()
    }

    Row {
        x: 24
        y: 80
        spacing: 12
        visible: view._task !== null

        Rectangle {
            objectName: "todoViewDot"
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            radius: 7
            color: TaskColors.colorFromString(view._task ? view._task.colorText : null)
            Hero.tag: "todo_focus_" + view.todoId
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: view._task ? view._task.name : ""
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.Bold
        }
    }

    Text {
        anchors.centerIn: parent
        text: "任务详情（开发中）"
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 16
    }
}
