import QtQuick
import Quendra

// A titled card of the settings screen; its rows go inside, divided by SettingDivider.
Column {
    id: section

    default property alias rows: body.data
    property string title

    spacing: 8

    Text {
        leftPadding: 4
        text: section.title
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }

    NeoSurface {
        width: section.width
        radius: 18
        padding: 16
        verticalPadding: 4

        Column {
            id: body

            width: parent.width
        }
    }
}
