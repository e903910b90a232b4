pragma ComponentBehavior: Bound
import QtQuick
import Quendra

// A template row: "+" in the template's colour (a green tick once added in this visit), the name,
// the "more" button and the grip the row moves by.
Item {
    id: row

    required property var templateId
    required property var name
    required property var colorText
    required property int index

    property TodoTemplateState templateState
    property bool added: false
    readonly property bool dragging: grip.pressed
    /// How far the row is drawn away from its slot while dragged (the slot moves as rows pass).
    readonly property alias dragOffset: grip.dragOffset

    signal menuRequested(int position)

    objectName: "templateRow_" + index
    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: 68
    z: dragging ? 10 : 0
    transform: Translate {
        y: row.dragOffset
    }

    NeoSurface {
        anchors.fill: parent
        radius: 16
        padding: 0
        shadows: row.dragging ? NeoShadows.elevation(6) : NeoShadows.regular()

        Item {
            width: parent.width
            height: parent.height

            Item {
                id: addSlot

                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40

                NeoIconButton {
                    objectName: "templatePlus"
                    anchors.fill: parent
                    padding: 0
                    radius: 12
                    iconSize: 20
                    shadow: false
                    icon: "plus"
                    accessibleName: "添加模板任务"
                    iconColor: "white"
                    color: TaskColors.colorFromString(row.colorText)
                    borderColor: color
                    scale: row.added ? 0 : 1
                    visible: scale > 0
                    tapAction: () => row.templateState.startAddTemplateAt(row.index)

                    Behavior on scale {
                        NumberAnimation {
                            duration: 300
                            easing.type: Easing.OutBack
                        }
                    }
                }

                NeoIcon {
                    objectName: "templateTick"
                    anchors.centerIn: parent
                    name: "check-circle"
                    size: 32
                    color: Theme.success
                    scale: row.added ? 1 : 0
                    visible: scale > 0

                    Behavior on scale {
                        NumberAnimation {
                            duration: 300
                            easing.type: Easing.OutBack
                        }
                    }
                }
            }

            Text {
                anchors.left: addSlot.right
                anchors.leftMargin: 14
                anchors.right: more.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: row.name ?? ""
                elide: Text.ElideRight
                color: Theme.mainText
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Medium
            }

            NeoIconButton {
                id: more

                objectName: "templateMore"
                anchors.right: grip.left
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                padding: 0
                iconSize: 20
                icon: "more-horiz"
                accessibleName: "模板菜单"
                iconColor: Theme.secondaryText
                color: "transparent"
                borderColor: "transparent"
                shadow: false
                tapAction: () => row.menuRequested(row.index)
            }

            ReorderGrip {
                id: grip

                objectName: "templateGrip"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: 44
                rowItem: row
                rowIndex: row.index
                onMoveRequested: (from, to) => row.templateState.moveTemplate(from, to)
                onDropped: row.templateState.commitOrder()
            }
        }
    }
}
