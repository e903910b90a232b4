import QtQuick
import Quendra

// Stand-in for the rewards page (inventory and draws) until it arrives: says what it is.
Item {
    objectName: "unifiedRewardPage"

    Column {
        anchors.centerIn: parent
        spacing: 12

        NeoIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "gift-card"
            size: 40
            color: Theme.withAlpha(Theme.secondaryText, 0.6)
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "奖励（开发中）"
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 16
        }
    }
}
