import QtQuick
import Quendra

// The combo countdown as the start page shows it, below the dashboard card. Run with
// QUENDRA_PREVIEW_COMPLETED (seconds since each completion), e.g. "600,1800" or "3301".
Rectangle {
    width: 400
    height: 140
    color: Theme.windowBackground

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        Rectangle {
            width: parent.width
            height: 60
            radius: 16
            color: Theme.card
            border.color: Theme.border

            Text {
                anchors.centerIn: parent
                text: "（仪表盘）"
                color: Theme.secondaryText
            }
        }

        ComboCountdown {
            width: parent.width
            warningColor: "#E28C8C"
        }
    }
}
