import QtQuick
import Quendra

// One draw button: its label and, below it, the price ("-50 pts"). Always enabled: give it a
// tapAction.
NeoButton {
    id: button

    property string label
    property string costText

    accessibleName: costText !== "" ? label + "，" + costText : label

    radius: 16
    verticalPadding: 12

    Column {
        anchors.centerIn: parent
        spacing: 2

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: button.label
            color: button.contentColor
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.Bold
        }

        Text {
            objectName: "gachaButtonCost"
            anchors.horizontalCenter: parent.horizontalCenter
            text: button.costText
            color: Theme.withAlpha(button.contentColor, 0.75)
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Medium
        }
    }
}
