import QtQuick
import Quendra

// Focus mode splits its current step (run with a local AI answer server in QUENDRA_AI_*): at
// 800 ms "拆得更小" is pressed; the first new step then comes on as the monster.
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
        onTriggered: focus.battle.splitCurrent()
    }
}
