import QtQuick
import Quendra

// A pill with a short text.
Item {
    id: control

    property string text
    property color textColor: Theme.mainText

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 12

    NeoShadow {
        anchors.fill: parent
        radius: height / 2
        shadows: NeoShadows.regular("#0D0F172A")
        opaqueBox: true
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.windowBackground
        border.width: 1
        border.color: Theme.border
    }

    Text {
        id: label

        anchors.centerIn: parent
        text: control.text
        color: control.textColor
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }
}
