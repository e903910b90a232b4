import QtQuick
import QtQuick.Controls
import Quendra

// A live AI answer rendered as markdown in a card that scrolls on its own, its scroll bar always
// shown. The position stays where the reader left it while the answer grows.
NeoSurface {
    id: root

    property string text
    /// The answer is still on its way (a spinner shows until its first words).
    property bool waiting: false

    padding: 0
    radius: 18

    Flickable {
        id: scroll

        objectName: "aiTextScroll"
        // Clear of the rounded corners.
        y: 6
        width: root.width
        height: root.height - 12
        contentWidth: width
        contentHeight: body.height + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {
            objectName: "aiTextScrollBar"
            policy: ScrollBar.AlwaysOn
        }

        MarkdownRenderer {
            id: body

            objectName: "aiText"
            x: 18
            y: 12
            width: scroll.width - 44
            text: root.text
        }
    }

    // The request ended without a word (its notice said why).
    Text {
        objectName: "aiTextEmpty"
        anchors.centerIn: parent
        visible: !root.waiting && root.text.trim() === ""
        text: "暂时没有收到回复"
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }

    Column {
        anchors.centerIn: parent
        spacing: 10
        visible: root.waiting && root.text.trim() === ""

        BusyIndicator {
            objectName: "aiTextWaiting"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 32
            height: 32
            running: parent.visible
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "正在思考…"
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
    }
}
