import QtQuick
import Quendra

// A small raised square holding one icon in the accent colour (the account screens' headings).
NeoSurface {
    id: badge

    property string icon
    property color iconColor: Theme.accent

    implicitWidth: 44
    implicitHeight: 44
    radius: 14
    padding: 0

    NeoIcon {
        anchors.centerIn: parent
        name: badge.icon
        size: 22
        color: badge.iconColor
    }
}
