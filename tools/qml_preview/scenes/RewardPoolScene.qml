import QtQuick
import Quendra

// The pool editor with a pool of every grade.
Item {
    width: 420
    height: 820

    RewardPoolTab {
        anchors.fill: parent
    }
}
