import QtQuick
import Quendra

// The full-screen tip: a white layer with the tip's text and, when there is one, its
// confirmation in quotes. Pointer events go through to the screen below. When `shown` turns
// false it fades out while sliding down a little, then reports fadeFinished.
Item {
    id: overlay

    /// A tip is in the overlay.
    property bool hasTip: false
    /// Fully shown; false starts the fade.
    property bool shown: false
    property string content
    property string confirmation

    signal fadeFinished

    visible: hasTip
    opacity: 1

    onShownChanged: {
        if (shown) {
            fade.stop();
            opacity = 1;
            slide.y = 0;
        } else if (hasTip) {
            fade.restart();
        }
    }

    transform: Translate {
        id: slide
    }

    ParallelAnimation {
        id: fade

        onFinished: overlay.fadeFinished()

        NumberAnimation {
            target: overlay
            property: "opacity"
            to: 0
            duration: 600
            easing.type: Easing.OutQuad
        }
        NumberAnimation {
            target: slide
            property: "y"
            to: overlay.height * 0.04
            duration: 600
            easing.type: Easing.OutCubic
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "white"
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 560)
        spacing: 24

        Text {
            objectName: "tipOverlayContent"
            width: parent.width
            text: overlay.content
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 28
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }

        Rectangle {
            objectName: "tipOverlayQuote"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, quote.implicitWidth + 40)
            height: quote.implicitHeight + 24
            radius: 14
            color: Theme.windowBackground
            border.width: 1
            border.color: Theme.border
            visible: overlay.confirmation !== ""

            Text {
                id: quote

                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 40)
                text: "“" + overlay.confirmation + "”"
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.italic: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }
    }
}
