import QtQuick
import Quendra

// One slot of the ten-fold reveal: the mystery card until its turn, then the result turning in
// (elastic scale while fading in, as the reveal's state says) with its grade badge and text.
Item {
    id: slot

    property string rewardName
    property int rarity: 4
    /// The card has started turning.
    property bool turned: false
    property real faceScale: 0
    property real faceOpacity: 0

    MysteryCard {
        anchors.fill: parent
        visible: !slot.turned
        borderWidth: 2
        radius: 12
        markSize: 30
    }

    // Drawn from the first frame at scale 0, so turning shows what is already prepared (text
    // included).
    Rectangle {
        id: face

        objectName: "gachaCardFace"
        anchors.fill: parent
        scale: slot.faceScale
        // Faint rather than 0 before its turn, so its text is drawn and ready.
        opacity: slot.turned ? slot.faceOpacity : 0.002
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
