import QtQuick
import Quendra

// A rarity grade's badge: its label centred in the grade's colour on the grade's background.
// The defaults are the small badge of the draw results (32 × 32, radius 10, bold 10.24). The
// grade colours are pale, so the label is darkened until it reads at 4.5 : 1 on its background.
Rectangle {
    id: badge

    /// A RewardRarity index (0 SP … 4 N).
    property int rarity: 4
    property real size: 32
    property real fontSize: 10.24
    property int fontWeight: Font.Bold
    property color labelColor: Theme.readableOn(RewardRarityUtil.colorAt(rarity), color)

    implicitWidth: size
    implicitHeight: size
    radius: 10
    color: RewardRarityUtil.badgeBackgroundAt(rarity)

    Text {
        objectName: "rarityLabel"
        anchors.centerIn: parent
        text: RewardRarityUtil.labelAt(badge.rarity)
        color: badge.labelColor
        font.family: Theme.fontFamily
        // Pixel sizes are whole numbers: the fraction is a scale.
        font.pixelSize: Math.floor(badge.fontSize)
        font.weight: badge.fontWeight
        font.letterSpacing: -0.5
        scale: badge.fontSize / Math.floor(badge.fontSize)
    }
}
