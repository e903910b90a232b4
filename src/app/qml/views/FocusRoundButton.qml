import QtQuick
import Quendra

// A round icon button of focus mode's app bar.
Rectangle {
    id: root

    property string icon
    property color iconColor: Theme.mainText

    signal clicked

    implicitWidth: 40
    implicitHeight: 40
    radius: width / 2
    color: mouse.pressed ? Theme.border : Theme.card
    border.color: Theme.border

    FocusIcon {
        anchors.centerIn: parent
        name: root.icon
        color: root.iconColor
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        onClicked: root.clicked()
    }
}
