import QtQuick
import Quendra

// A 48 × 48 white tile with an emoji in the middle.
Item {
    id: control

    property string text

    implicitWidth: 48
    implicitHeight: 48

    NeoShadow {
        anchors.fill: parent
        radius: 12
        opaqueBox: true
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.card
    }

    Text {
        objectName: "iconTileText"
        anchors.centerIn: parent
        text: EmojiText.glyphs(control.text)
        font.family: Theme.emojiFontFamily
        font.pixelSize: 20
    }
}
