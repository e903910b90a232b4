pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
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
    property real _startY: 0
    property real _startSceneY: 0
    property real _dragY: 0
    property int _pressIndex: -1
    /// How far the row is drawn away from its slot while dragged (the slot moves as rows pass).
    property real dragOffset: 0

    signal menuRequested(int position)

    function _sceneY(mouse) {
        return grip.mapToItem(null, mouse.x, mouse.y).y;
    }

    function _follow(mouse) {
        const view = ListView.view;
        _dragY = _sceneY(mouse) - _startSceneY;
        dragOffset = _startY + _dragY - y;
        const centre = Math.max(0, Math.min(view.contentHeight - 1, _startY + _dragY + height / 2));
        const target = view.indexAt(width / 2, centre);
        if (target >= 0 && target !== index)
            templateState.moveTemplate(index, target);
    }

    function _drop() {
        if (_pressIndex >= 0 && index !== _pressIndex)
            templateState.commitOrder();
        _pressIndex = -1;
        settle.start();
    }

    objectName: "templateRow_" + index
    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: 68
    z: dragging ? 10 : 0
    transform: Translate {
        y: row.dragOffset
    }
    onYChanged: {
        if (dragging)
            dragOffset = _startY + _dragY - y;
    }

    NumberAnimation {
        id: settle

        target: row
        property: "dragOffset"
        to: 0
        duration: 180
        easing.type: Easing.OutCubic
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

            MouseArea {
                id: grip

                objectName: "templateGrip"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: 44
                preventStealing: true
                cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                onPressed: mouse => {
                    settle.stop();
                    row._pressIndex = row.index;
                    row._startY = row.y;
                    row._startSceneY = row._sceneY(mouse);
                    row._dragY = 0;
                }
                onPositionChanged: mouse => row._follow(mouse)
                onReleased: row._drop()
                onCanceled: row._drop()

                NeoIcon {
                    anchors.centerIn: parent
                    name: "drag-handle"
                    size: 20
                    color: grip.pressed ? Theme.mainText : "#94A3B8"
                }
            }
        }
    }
}
