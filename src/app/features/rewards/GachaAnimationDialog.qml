import QtQuick
import Quendra

// The reveal of a single draw over the whole window: the mystery card shakes for a second, then
// turns into the result with its grade; after that a tap anywhere closes. Opened by the draw with
// its state: `reveal` holds the result and runs the timeline.
GachaRevealFrame {
    id: dialog

    readonly property int rarity: reveal.rarities.length > 0 ? reveal.rarities[0] : 4

    objectName: "gachaAnimationDialog"

    MysteryCard {
        objectName: "gachaMysteryCard"
        anchors.centerIn: parent
        width: 200
        height: 300
        visible: !dialog.reveal.isRevealed
        scale: 1 + 0.1 * dialog.reveal.shake
        // Five swings that die away.
        transform: Translate {
            x: 10 * Math.sin(10 * Math.PI * dialog.reveal.shake) * (1 - dialog.reveal.shake)
        }
    }

    // White and pale blue light behind the result: a small blurred disc drawn large.
    Item {
        id: glow

        anchors.centerIn: parent
        width: 300
        height: 300
        scale: dialog.reveal.glowScale

        NeoShadow {
            anchors.centerIn: parent
            width: 120
            height: 120
            radius: 60
            scale: 2.5
            shadows: [
                {
                    "color": "#4DBFD7F5",
                    "offsetX": 0,
                    "offsetY": 0,
                    "blur": 40,
                    "spread": 0
                },
                {
                    "color": "#66FFFFFF",
                    "offsetX": 0,
                    "offsetY": 0,
                    "blur": 24,
                    "spread": -12
                }
            ]
        }
    }

    Rectangle {
        id: resultCard

        objectName: "gachaResultCard"
        anchors.centerIn: parent
        width: 240
        height: 360
        radius: 20
        // Drawn from the first frame at scale 0, so the reveal shows what is already prepared.
        scale: dialog.reveal.resultScale
        color: "white"
        border.width: 2
        border.color: RewardRarityUtil.borderColorAt(dialog.rarity)

        Column {
            anchors.centerIn: parent
            width: parent.width - 40
            spacing: 30

            RarityIcon {
                objectName: "gachaResultRarity"
                anchors.horizontalCenter: parent.horizontalCenter
                rarity: dialog.rarity
                size: 80
                radius: 20
                fontSize: 26
            }

            Text {
                objectName: "gachaResultName"
                width: parent.width
                text: dialog.reveal.rewardNames.length > 0 ? dialog.reveal.rewardNames[0] : ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.mainText
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.weight: Font.Bold
            }
        }
    }

    Text {
        id: closeHint

        objectName: "gachaCloseHint"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 80
        // Drawn from the first frame (too faint to see), so its text is ready for the reveal.
        opacity: Math.max(0.002, dialog.reveal.closeOpacity)
        text: "点击任意处关闭"
        color: Qt.rgba(1, 1, 1, 0.7)
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }
}
