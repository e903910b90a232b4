import QtQuick
import Quendra

// Focus mode after three minutes on one step (run with QUENDRA_PREVIEW_SKIP=300:181000): the
// "拆得更小" hint has faded in under the monster.
Item {
    width: 420
    height: 780

    FocusView {
        anchors.fill: parent
        todoId: 1
    }
}
