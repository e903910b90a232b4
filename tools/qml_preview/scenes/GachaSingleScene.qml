import QtQuick
import Quendra

// A single draw's reveal over the rewards tab: the card shakes for a second, then turns (a
// screenshot from 2000 ms on shows the result).
Item {
    id: scene

    width: 420
    height: 820

    UnifiedRewardPage {
        anchors.fill: parent
        bottomInset: 88
    }

    GachaRevealState {
        id: reveal

        rewardNames: ["看一场电影"]
        chances: [7.5]
    }

    GachaAnimationDialog {
        id: dialog

        reveal: reveal
    }

    Timer {
        interval: 100
        running: scene.Window.window !== null && scene.Window.window.visible
        onTriggered: dialog.open()
    }
}
