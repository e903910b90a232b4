import QtQuick
import Quendra

// The step editor over the task detail screen, one pasted step past the 1000 characters a step
// may hold: the message under the field and the dimmed save button.
TodoViewFrame {
    id: frame

    function findItem(item, name) {
        if (!item)
            return null;
        if (item.objectName === name)
            return item;
        const kids = item.children || [];
        for (let i = 0; i < kids.length; ++i) {
            const found = findItem(kids[i], name);
            if (found)
                return found;
        }
        return null;
    }

    OverlayLayer {
        id: overlay
    }

    Component.onCompleted: Navigator.attach(null, overlay.overlayItem)

    Timer {
        interval: 300
        running: true
        onTriggered: {
            const sheet = TaskDialogs.showAddSubtaskDialog(frame.view.viewState);
            const pasted = "📖 把会议记录里每一条待办都抄下来，标上负责人和截止日期，再按紧急程度排好顺序。";
            const field = frame.findItem(sheet.contentItem, "subtaskEditorField");
            field.text = "📂 打开上季度的报告文件\n" + pasted.repeat(Math.ceil(1001 / pasted.length)) + "\n🔢 填好三张图表的数字";
        }
    }
}
