import QtQuick
import Quendra

// Stand-in for the one-tap start screen until it arrives: says what it is and goes back.
Item {
    objectName: "emergencyStartView"

    NeoIconButton {
        objectName: "emergencyStartBack"
        x: 16
        y: 16
        icon: "arrow-back"
        tapAction: () => Navigator.closeTopLayer()
    }

    Column {
        anchors.centerIn: parent
        spacing: 12

        NeoIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "bolt"
            size: 40
            color: Theme.withAlpha(Theme.secondaryText, 0.6)
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "一键启动（开发中）"
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 16
        }
    }
}
