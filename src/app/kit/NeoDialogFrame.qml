import QtQuick
import Quendra

// The look of a dialog: white, corner radius 16, 1-unit border, lifted shadow.
Item {
    NeoShadow {
        anchors.fill: parent
        radius: Theme.dialogRadius
        shadows: NeoShadows.elevation(Theme.dialogElevation)
        opaqueBox: true
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.dialogRadius
        color: Theme.card
        border.width: 1
        border.color: Theme.border
    }
}
