import QtQuick
import Quendra

// One slot of the ten-fold reveal: the mystery card until its turn, then the result turning in
// (elastic scale while fading in) with its grade badge and text.
Item {
    id: slot

    property string rewardName
    property int rarity: 4
    /// The card has started turning.
    property bool turned: false
    property int turnMs: 400

    onTurnedChanged: if (turned)
        turnAnimation.start()

    ParallelAnimation {
        id: turnAnimation

        NumberAnimation {
            target: face
            property: "scale"
            from: 0
            to: 1
            duration: slot.turnMs
            easing.type: Easing.OutElastic
            easing.amplitude: 1
            easing.period: 0.4
        }
        NumberAnimation {
            target: face
            property: "opacity"
            from: 0
            to: 1
            duration: slot.turnMs
        }
    }

    MysteryCard {
        anchors.fill: parent
        visible: !slot.turned
        borderWidth: 2
        radius: 12
        markSize: 30
    }

    // Built hidden with the dialog, so turning draws what is already prepared (text included).
    Rectangle {
        id: face

        objectName: "gachaCardFace"
        anchors.fill: parent
        scale: 0
        opacity: 0
        radius: 10
        color: "white"
        border.width: 1
        border.color: RewardRarityUtil.borderColorAt(slot.rarity)

        Column {
            anchors.centerIn: parent
            width: parent.width - 8
            spacing: 6

            RarityIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                rarity: slot.rarity
            }

            Text {
                objectName: "gachaCardName"
                width: parent.width
                text: slot.rewardName
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.mainText
                font.family: Theme.fontFamily
                font.pixelSize: 10
                font.weight: Font.DemiBold
            }
        }
    }
}
