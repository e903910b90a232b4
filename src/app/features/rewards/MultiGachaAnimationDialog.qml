pragma ComponentBehavior: Bound
import QtQuick
import Quendra

// The reveal of a ten-fold draw over the whole window: ten mystery cards bounce for 1.2 s, the
// title fades in, then the cards turn one by one; only once the tenth has turned may a tap (or the
// close button) close it. Opened by the draw with its state: `reveal` holds the results and runs
// the timeline.
GachaRevealFrame {
    id: dialog

    /// The opacity of what has yet to appear: drawn from the first frame, so its text and
    /// shadows are ready when it fades in, but too faint to see.
    readonly property real unseen: 0.002

    objectName: "multiGachaAnimationDialog"
    dimming: 0.9

    // A soft radial light behind the cards: a small blurred disc drawn large, which costs one
    // small texture instead of a gradient over the whole window.
    NeoShadow {
        id: radialGlow

        anchors.centerIn: parent
        width: 40
        height: 40
        radius: 20
        scale: grid.width / 40
        opacity: Math.max(dialog.unseen, dialog.reveal.revealProgress)
        shadows: [
            {
                "color": "#1F6F85A3",
                "offsetX": 0,
                "offsetY": 0,
                "blur": 24,
                "spread": 0
            }
        ]
    }

    Rectangle {
        id: title

        objectName: "multiGachaTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 60
        width: titleText.implicitWidth + 40
        height: titleText.implicitHeight + 16
        radius: height / 2
        opacity: Math.max(dialog.unseen, dialog.reveal.revealProgress)
        color: Qt.rgba(1, 1, 1, 0.1)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.25)

        Text {
            id: titleText

            anchors.centerIn: parent
            text: "十连抽结果"
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Bold
            font.letterSpacing: 2
        }
    }

    Grid {
        id: grid

        readonly property real cardWidth: (width - 4 * spacing) / 5

        objectName: "multiGachaGrid"
        anchors.centerIn: parent
        width: Math.min(parent.width - 56, 600)
        columns: 5
        spacing: 12
        scale: 1 + 0.05 * dialog.reveal.shake
        transform: Translate {
            y: 8 * Math.sin(12 * Math.PI * dialog.reveal.shake) * (1 - dialog.reveal.shake)
        }

        Repeater {
            model: dialog.reveal.rewardNames.length

            GachaResultCard {
                required property int index

                objectName: "gachaCard_" + index
                width: grid.cardWidth
                height: grid.cardWidth * 4 / 3
                rewardName: dialog.reveal.rewardNames[index]
                rarity: dialog.reveal.rarities[index]
                turned: index < dialog.reveal.revealedCount
                faceScale: dialog.reveal.cardScale(index, dialog.reveal.elapsedMs)
                faceOpacity: dialog.reveal.cardOpacity(index, dialog.reveal.elapsedMs)
            }
        }
    }

    Rectangle {
        id: closeButton

        objectName: "multiGachaCloseButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 60
        width: closeText.implicitWidth + 56
        height: 46
        radius: 23
        opacity: Math.max(dialog.unseen, dialog.reveal.closeOpacity)
        gradient: Gradient {
            orientation: Gradient.Horizontal

            GradientStop {
                position: 0
                color: "#6F85A3"
            }
            GradientStop {
                position: 1
                color: "#4F8FD6"
            }
        }

        Text {
            id: closeText

            anchors.centerIn: parent
            text: "点击关闭"
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.Bold
        }

        MouseArea {
            anchors.fill: parent
            enabled: dialog.reveal.canClose
            cursorShape: Qt.PointingHandCursor
            onClicked: dialog.reveal.tap()
        }
    }
}
