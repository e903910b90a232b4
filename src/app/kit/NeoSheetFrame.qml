import QtQuick
import Quendra

// The look of a bottom sheet: window background colour, only the top corners rounded (radius 24).
Item {
    Rectangle {
        anchors.fill: parent
        radius: Theme.sheetRadius
        color: Theme.windowBackground
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.min(Theme.sheetRadius, parent.height / 2)
        color: Theme.windowBackground
    }
}
