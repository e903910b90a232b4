import QtQuick
import Quendra

// The slash effect over a 220 × 220 area, replayed every 700 ms.
Rectangle {
    width: 260
    height: 260
    color: "#F9FBFE"

    Rectangle {
        anchors.centerIn: parent
        width: 220
        height: 220
        color: "#EEF2F7"

        Loader {
            id: slash

            anchors.fill: parent
            sourceComponent: SlashEffectWidget {
                onComplete: slash.active = false
            }
        }

        Timer {
            interval: 700
            repeat: true
            running: true
            onTriggered: slash.active = true
        }
    }
}
