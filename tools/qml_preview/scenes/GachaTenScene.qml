import QtQuick
import Quendra

// A ten-fold draw's reveal over the rewards tab: the grid bounces, the title fades in and the
// cards turn from 1.9 s to 3.2 s after opening (the scene opens it 100 ms after showing).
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

        rewardNames: ["奶茶", "看一集番剧", "周末短途旅行", "奶茶", "吃一顿火锅", "买一本新书", "看一场电影", "奶茶",
            "周末睡个懒觉", "新的降噪耳机"]
        chances: [30, 20, 2.5, 30, 12.5, 15, 7.5, 30, 10, 2.5]
    }

    MultiGachaAnimationDialog {
        id: dialog

        reveal: reveal
    }

    Timer {
        interval: 100
        running: scene.Window.window !== null && scene.Window.window.visible
        onTriggered: dialog.open()
    }
}
