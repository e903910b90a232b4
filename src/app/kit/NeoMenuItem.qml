import QtQuick
import QtQuick.Controls
import Quendra

// An entry of NeoMenu: optional icon and a label.
MenuItem {
    id: item

    property string iconName
    property color textColor: Theme.mainText

    leftPadding: 14
    rightPadding: 14
    topPadding: 10
    bottomPadding: 10

    contentItem: Row {
        spacing: 10

        NeoIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: item.iconName
            size: 18
            color: item.textColor
            visible: item.iconName !== ""
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            color: item.textColor
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
    }

    background: Rectangle {
        x: 6
        width: item.width - 12
        radius: 10
        color: item.highlighted || item.down ? "#EEF3FA" : "transparent"
        border.width: item.visualFocus ? Theme.focusRingWidth : 0
        border.color: Theme.accent
    }
}
