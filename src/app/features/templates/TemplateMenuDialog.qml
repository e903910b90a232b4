pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// A template row's small menu: "编辑" opens the template sheet, "删除" deletes at once.
NeoDialog {
    id: menu

    property TodoTemplateState templateState
    property int position: -1

    component Entry: Item {
        id: entry

        property string iconName
        property string label
        property color tint: Theme.mainText
        property var action

        width: parent ? parent.width : 0
        height: 52

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: area.pressed ? "#EEF3FA" : area.containsMouse ? "#F4F7FB" : "transparent"
        }

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14

            Rectangle {
                width: 36
                height: 36
                radius: 10
                color: Theme.withAlpha(entry.tint, 0.08)

                NeoIcon {
                    anchors.centerIn: parent
                    name: entry.iconName
                    size: 20
                    color: entry.tint
                }
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: entry.label
                color: entry.tint
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
            }
        }

        MouseArea {
            id: area

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                HapticFeedback.tap();
                entry.action(); // qmllint disable type
            }
        }
    }

    objectName: "templateMenu"
    widthFraction: 0.7
    maximumWidth: 360
    padding: 12

    Column {
        width: parent.width
        spacing: 2

        Entry {
            objectName: "templateMenuEdit"
            iconName: "edit"
            label: "编辑"
            action: () => {
                menu.close();
                menu.templateState.showTemplateDialog(menu.position);
            }
        }
        Entry {
            objectName: "templateMenuDelete"
            iconName: "delete-outline"
            label: "删除"
            tint: Theme.error
            action: () => {
                menu.close();
                menu.templateState.deleteTemplateAt(menu.position);
            }
        }
    }
}
