import QtQuick
import Quendra

// The task detail screen while the AI answer streams in: spinner and the text so far.
TodoViewFrame {
    id: frame

    Component.onCompleted: {
        TodoController.isDecomposing = true;
        frame.view.viewState.buffer.text = "📂 打开上季度的报告文件\n📊 把第一张图表复制过来\n✍️ 写下";
    }
}
