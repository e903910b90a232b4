import QtQuick
import QtQuick.Controls
import Quendra

// The coach's frame: a title bar with the back button, a large robot, and the page below it.
// When the page name changes the new page fades in while growing from 0.8 to full size.
Item {
    id: base

    /// The page content, filling the space under the robot.
    default property alias content: holder.data
    property string pageName
    property string title: "电子良医"

    property bool _ready: false

    objectName: "basePage"
    focus: true
    Keys.onEscapePressed: Navigator.closeTopLayer()
    // Escape reaches the screen on top.
    StackView.onActivated: forceActiveFocus()
    onPageNameChanged: if (_ready)
        pageSwitch.restart()
    Component.onCompleted: _ready = true

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    Item {
        id: topBar

        anchors.left: parent.left
        anchors.right: parent.right
        height: 64

        NeoIconButton {
            objectName: "basePageBack"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow-back"
            color: "transparent"
            borderColor: "transparent"
            shadow: false
            tapAction: () => Navigator.closeTopLayer()
        }

        Text {
            anchors.centerIn: parent
            text: base.title
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.Bold
        }
    }

    EmojiLabel {
        id: robot

        objectName: "basePageRobot"
        anchors.top: topBar.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        text: "🤖"
        font.pixelSize: 72
    }

    Item {
        id: holder

        objectName: "basePageContent"
        anchors.top: robot.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 48, 600)
    }

    ParallelAnimation {
        id: pageSwitch

        NumberAnimation {
            target: holder
            property: "opacity"
            from: 0
            to: 1
            duration: 300
        }
        NumberAnimation {
            target: holder
            property: "scale"
            from: 0.8
            to: 1
            duration: 300
        }
    }
}
