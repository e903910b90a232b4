import QtQuick
import Quendra

// Stand-in until the home screen arrives: says what it is.
Item {
    property bool refreshOnOpen: false

    objectName: "homeView"

    Text {
        anchors.centerIn: parent
        text: "首页（开发中）"
        color: Theme.secondaryText
        font.pixelSize: 18
    }
}
