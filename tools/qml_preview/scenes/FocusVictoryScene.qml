import QtQuick
import Quendra

// Focus mode on a task whose steps are all done: the victory screen.
Item {
    width: 420
    height: 780

    FocusView {
        anchors.fill: parent
        todoId: 1
    }
}
