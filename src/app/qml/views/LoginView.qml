import QtQuick
import Quendra

// Stand-in until the account screens arrive: says what it is.
Item {
    objectName: "loginView"

    Text {
        anchors.centerIn: parent
        text: "登录页（开发中）"
        color: Theme.secondaryText
        font.pixelSize: 18
    }
}
