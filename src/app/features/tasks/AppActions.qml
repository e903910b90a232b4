pragma Singleton
import QtQuick
import Quendra

// Actions several screens start: opening the add-task sheet, a task's screens and dialogs.
QtObject {
    // Opens the add-task sheet over the current screen.
    function showAddTodoDialog() {
        return TaskDialogs.showAddTodoDialog();
    }

    // Opens the screen of the task with that id (the detail screen for an open task); its
    // card's icon flies to the detail screen's header dot (tag "todo_focus_" + id).
    function openTodo(todoId) {
        if (todoId === undefined || todoId === null)
            return null;
        HeroTransition.launch("todo_focus_" + todoId);
        return Navigator.push("TodoView", {
                "todoId": todoId
            });
    }

    // Opens the task edit sheet for a row's task handle or a task id.
    function showEditTodoDialog(todoOrId) {
        return TaskDialogs.showEditTodoDialog(todoOrId);
    }

    // Opens the read-only page of a row's task handle or a task id.
    function showTodoDetailPage(todoOrId) {
        return Navigator.push("TodoDetailPage", {
                "todo": todoOrId
            });
    }
}
