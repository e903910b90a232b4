import QtQuick
import QtQuick.Controls
import Quendra

// The reveal of a single draw over the whole window: the mystery card shakes for a second, then
// turns into the result with its grade; after that a tap anywhere closes. Opened by the draw with
// its state: `reveal` holds the result and runs the timeline.
Popup {
    id: dialog

    required property GachaRevealState reveal
    /// Going back waits, like a tap, until the result shows.
    readonly property bool holdsBack: !reveal.canClose
    readonly property int rarity: reveal.rarities.length > 0 ? reveal.rarities[0] : 4
    /// The shake's linear value, 0 to 1.
    property real shake: 0

    /// Closed for good (the opener then deletes the dialog).
    signal dismissed

    objectName: "gachaAnimationDialog"
    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    dim: false
    focus: true
    closePolicy: Popup.NoAutoClose
    onAboutToShow: {
        Navigator.layerOpened(dialog);
        reveal.start();
        shakeAnimation.start();
    }
    onAboutToHide: Navigator.layerClosed(dialog)
    onClosed: {
        dismissed();
        reveal.markClosed();
    }

    Connections {
        function onCloseRequested() {
            dialog.close();
        }
        function onIsRevealedChanged() {
            if (dialog.reveal.isRevealed)
                revealAnimation.start();
        }

        target: dialog.reveal
    }

    NumberAnimation {
        id: shakeAnimation

        target: dialog
        property: "shake"
        from: 0
        to: 1
        duration: dialog.reveal.shakeMs
    }

    ParallelAnimation {
        id: revealAnimation

        NumberAnimation {
            target: glow
            property: "scale"
            from: 0
            to: 1
            duration: dialog.reveal.revealMs
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1, 1]
        }
        NumberAnimation {
            target: resultCard
            property: "scale"
            from: 0
            to: 1
            duration: dialog.reveal.revealMs
            easing.type: Easing.OutElastic
            easing.amplitude: 1
            easing.period: 0.4
        }
        NumberAnimation {
            target: closeHint
            property: "opacity"
            from: 0
            to: 1
            duration: dialog.reveal.revealMs
        }
    }

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 150
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: 150
        }
    }

    background: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.85)
    }

    contentItem: Item {
        focus: true
        Keys.onEscapePressed: dialog.reveal.tap()
        Keys.onReturnPressed: dialog.reveal.tap()
        Keys.onSpacePressed: dialog.reveal.tap()

        MouseArea {
            objectName: "gachaDialogTapArea"
            anchors.fill: parent
            onClicked: dialog.reveal.tap()
        }

        MysteryCard {
            objectName: "gachaMysteryCard"
            anchors.centerIn: parent
            width: 200
            height: 300
            visible: !dialog.reveal.isRevealed
            scale: 1 + 0.1 * dialog.shake
            // Five swings that die away.
            transform: Translate {
                x: 10 * Math.sin(10 * Math.PI * dialog.shake) * (1 - dialog.shake)
            }
        }

        // White and pale blue light behind the result: a small blurred disc drawn large.
        Item {
            id: glow

            anchors.centerIn: parent
            width: 300
            height: 300
            scale: 0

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
            // Built hidden with the dialog (scale 0), so the reveal draws what is already prepared.
            scale: 0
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
            opacity: 0
            text: "点击任意处关闭"
            color: Qt.rgba(1, 1, 1, 0.7)
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
    }
}
