import QtQuick
import Quendra

// Stand-in for the task list page until it arrives: says what it is.
Item {
    objectName: "taskListPage"

    Column {
        anchors.centerIn: parent
        spacing: 12

        NeoIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "check-circle-outline"
            size: 40
            color: Theme.withAlpha(Theme.secondaryText, 0.6)
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "任务清单（开发中）"
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 16
        }
    }
}
