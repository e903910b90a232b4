import QtQuick
import Quendra

// Opened by a menu entry whose screen is not part of this build: its title and a way back.
Item {
    id: page

    property string title

    objectName: "screenPlaceholder"
    focus: true
    Keys.onEscapePressed: Navigator.pop()

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    Item {
        id: appBar

        anchors.left: parent.left
        anchors.right: parent.right
        height: 64

        NeoIconButton {
            objectName: "screenPlaceholderBack"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow-back"
            color: "transparent"
            borderColor: "transparent"
            shadow: false
            tapAction: () => Navigator.pop()
        }

        Text {
            anchors.centerIn: parent
            text: page.title
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.Bold
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 12

        NeoIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "inbox"
            size: 40
            color: Theme.secondaryText
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "此功能暂不可用"
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
    }
}
