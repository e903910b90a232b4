import QtQuick
import Quendra

// Focus mode on a task with three starter steps; 800 ms after the window shows, the first one is
// struck (a screenshot at 1250 ms catches the monster mid-shake).
Item {
    width: 420
    height: 780

    FocusView {
        id: focus

        anchors.fill: parent
        todoId: 1
    }

    Timer {
        interval: 800
        running: focus.Window.window !== null && focus.Window.window.visible
        onTriggered: focus.battle.attack()
    }
}
