pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// The task card's menu: a dialog of entries, each shown under its condition. "显示详情" leaves
// the menu waiting beneath the read-only page; every other entry closes it.
NeoDialog {
    id: menu

    /// The card's task (a row's handle).
    property var todo
    /// Optional function() run after "删除" and "标记为未完成".
    property var changeCallback: null

    readonly property var task: TodoCard.describe(todo)
    property Item _coverPage: null
    property Item _basePage: null

    /// Closed for good (the opener then deletes the dialog).
    signal dismissed

    function _showDetails() {
        _basePage = Navigator.currentPage;
        _coverPage = AppActions.showTodoDetailPage(todo);
        if (_coverPage)
            close();
    }

    component Entry: Item {
        id: entry

        property string iconName
        property string label
        property color tint: Theme.mainText
        property var action

        width: parent ? parent.width : 0
        height: 52

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: area.pressed ? "#EEF3FA" : area.containsMouse ? "#F4F7FB" : "transparent"
        }

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14

            Rectangle {
                width: 36
                height: 36
                radius: 10
                color: Theme.withAlpha(entry.tint, 0.08)

                NeoIcon {
                    anchors.centerIn: parent
                    name: entry.iconName
                    size: 20
                    color: entry.tint
                }
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: entry.label
                color: entry.tint
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
            }
        }

        MouseArea {
            id: area

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                HapticFeedback.tap();
                entry.action(); // qmllint disable type
            }
        }
    }

    objectName: "todoMenu"
    widthFraction: 0.8
    padding: 12
    onClosed: {
        if (!_coverPage)
            dismissed();
    }

    // Seen again when the read-only page leaves, unless the user went somewhere else meanwhile.
    Connections {
        target: Navigator

        function onPageLeft(page) {
            if (!menu._coverPage || page !== menu._coverPage)
                return;
            menu._coverPage = null;
            if (Navigator.currentPage === menu._basePage && menu._basePage !== null)
                menu.open();
            else
                menu.dismissed();
        }
    }

    Column {
        width: parent.width
        spacing: 2

        Entry {
            objectName: "menuShowDetails"
            iconName: "search"
            label: "显示详情"
            action: () => menu._showDetails()
        }
        Entry {
            objectName: "menuReopen"
            iconName: "undo"
            label: "标记为未完成"
            visible: menu.task.completed
            action: () => {
                menu.close();
                TodoCard.toggleTodoCompletion(menu.todo, menu.changeCallback);
            }
        }
        Entry {
            objectName: "menuMoveLater"
            iconName: "clock"
            label: "移到以后"
            visible: !menu.task.completed && menu.task.status !== 1
            action: () => {
                TodoCard.moveToLater(menu.todo);
                menu.close();
            }
        }
        Entry {
            objectName: "menuEdit"
            iconName: "edit"
            label: "编辑"
            action: () => {
                menu.close();
                AppActions.showEditTodoDialog(menu.todo);
            }
        }
        Entry {
            objectName: "menuSaveTemplate"
            iconName: "save"
            label: "保存为模板"
            action: () => {
                TodoCard.saveAsTemplate(menu.todo);
                menu.close();
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.border
        }
        Entry {
            objectName: "menuDelete"
            iconName: "delete-outline"
            label: "删除"
            tint: Theme.error
            action: () => {
                TodoCard.deleteTodo(menu.todo, menu.changeCallback);
                menu.close();
            }
        }
    }
}
