import QtQuick
import Quendra

// The rewards tab: the inventory (every grade, and a reward no longer in the pool) above the draw
// panel, with room for the home screen's tab bar.
Item {
    width: 420
    height: 820

    UnifiedRewardPage {
        anchors.fill: parent
        bottomInset: 88
    }
}
