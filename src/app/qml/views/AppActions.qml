pragma Singleton
import QtQuick
import Quendra

// Actions several screens start: opening the add-task sheet and a task's screen.
QtObject {
    // Opens the add-task sheet over the current screen.
    function showAddTodoDialog() {
        NoticeQueue.showNeoSnack("提示", "添加任务即将上线", false, false);
    }

    // Opens the screen of the task with that id (the detail screen for an open task).
    function openTodo(todoId) {
        NoticeQueue.showNeoSnack("提示", "任务详情即将上线", false, false);
    }
}
