import QtQuick
import Quendra

// A settings row: title, subtitle and a switch on the right.
Item {
    id: row

    property string title
    property string subtitle
    property bool checked
    property alias switchObjectName: toggle.objectName

    signal toggled(bool on)

    width: parent ? parent.width : 0
    implicitHeight: Math.max(texts.implicitHeight, toggle.implicitHeight) + 24

    Column {
        id: texts

        anchors.left: parent.left
        anchors.right: toggle.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Text {
            width: parent.width
            text: row.title
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.Medium
        }

        Text {
            width: parent.width
            text: row.subtitle
            wrapMode: Text.Wrap
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }

    NeoSwitch {
        id: toggle

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        Accessible.name: row.title
        Accessible.description: row.subtitle
        checked: row.checked
        onToggled: row.toggled(checked)
    }
}
