import QtQuick
import Quendra

// The add-task sheet over the task list, with three lines typed in the accent colour.
Item {
    width: 420
    height: 900

    NavigationStack {
        id: stack

        anchors.fill: parent
        rootComponent: Component {
            TaskListPage {
            }
        }
    }

    OverlayLayer {
        id: overlay
    }

    Component.onCompleted: Navigator.attach(stack, overlay.overlayItem)

    Timer {
        interval: 300
        running: true
        onTriggered: {
            const sheet = AppActions.showAddTodoDialog();
            sheet.dialogState.colorText = NeoColors.colorText("#4F8FD6");
            sheet.field.text = "晚饭后散步 20 分钟\n给妈妈打电话\n整理书架";
        }
    }
}
