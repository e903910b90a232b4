import QtQuick
import Quendra

// A top-level step of the task detail screen: tick, text, grip and ×. Dragging the grip moves
// the row at once; the other rows make way and the order is saved on the drop.
Item {
    id: row

    required property string text
    required property bool isComplete
    required property int index
    property color taskColor
    property TodoViewState stepsState

    readonly property bool dragging: grip.pressed
    readonly property alias dragOffset: grip.dragOffset

    objectName: "stepRow_" + index
    height: Math.max(52, label.implicitHeight + 24)
    z: dragging ? 10 : 0
    transform: Translate {
        y: row.dragOffset
    }

    Rectangle {
        anchors.fill: parent
        // A little vertical margin while dragged, no elevation.
        anchors.topMargin: row.dragging ? 2 : 0
        anchors.bottomMargin: row.dragging ? 2 : 0
        radius: 14
        color: row.isComplete ? "#F1F5F9" : "white"
        border.width: row.isComplete ? 0 : 1
        border.color: "#E2E8F0"
    }

    MouseArea {
        id: tick

        objectName: "stepTick"
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: "完成步骤"
        Accessible.onPressAction: row.stepsState.toggleStep(row.index)
        Keys.onSpacePressed: row.stepsState.toggleStep(row.index)
        Keys.onReturnPressed: row.stepsState.toggleStep(row.index)
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 48
        cursorShape: Qt.PointingHandCursor
        onClicked: row.stepsState.toggleStep(row.index)

        NeoFocusRing {
            anchors.margins: 6
            controlRadius: 8
            shown: tick.activeFocus
        }

        Rectangle {
            anchors.centerIn: parent
            width: 22
            height: 22
            radius: 11
            visible: !row.isComplete
            color: "transparent"
            border.width: 2
            border.color: row.taskColor
        }
        NeoIcon {
            anchors.centerIn: parent
            visible: row.isComplete
            name: "check-circle"
            size: 24
            color: "#CBD5E1"
        }
    }

    EmojiLabel {
        id: label

        objectName: "stepText"
        anchors.left: tick.right
        anchors.right: more.left
        anchors.verticalCenter: parent.verticalCenter
        text: row.text
        wrapMode: Text.Wrap
        color: row.isComplete ? "#94A3B8" : Theme.mainText
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.strikeout: row.isComplete
    }

    // The row's menu; a finished step has nothing to split.
    MouseArea {
        id: more

        objectName: "stepMore"
        anchors.right: grip.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: row.isComplete ? 0 : 32
        visible: !row.isComplete
        cursorShape: Qt.PointingHandCursor
        activeFocusOnTab: true
        Accessible.role: Accessible.ButtonMenu
        Accessible.name: "步骤操作"
        Accessible.onPressAction: menu.popup(more, 0, more.height - 8)
        Keys.onSpacePressed: menu.popup(more, 0, more.height - 8)
        Keys.onReturnPressed: menu.popup(more, 0, more.height - 8)
        onClicked: menu.popup(more, 0, more.height - 8)

        NeoFocusRing {
            anchors.margins: 4
            controlRadius: 8
            shown: more.activeFocus
        }

        NeoIcon {
            anchors.centerIn: parent
            name: "more-horiz"
            size: 18
            color: menu.visible ? Theme.mainText : "#94A3B8"
        }
    }

    NeoMenu {
        id: menu

        objectName: "stepMenu"

        NeoMenuItem {
            objectName: "stepSplit"
            text: "拆得更小"
            iconName: "sparkle"
            enabled: !row.stepsState.decomposing
            onTriggered: row.stepsState.splitStep(row.index)
        }
    }

    ReorderGrip {
        id: grip

        objectName: "stepDragHandle"
        anchors.right: remove.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 32
        iconSize: 18
        rowItem: row
        rowIndex: row.index
        withinRows: true
        onMoveRequested: (from, to) => row.stepsState.previewMove(from, to)
        onDropped: row.stepsState.commitOrder()
    }

    MouseArea {
        id: remove

        objectName: "stepDelete"
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: "删除步骤"
        Accessible.onPressAction: row.stepsState.deleteStep(row.index)
        Keys.onSpacePressed: row.stepsState.deleteStep(row.index)
        Keys.onReturnPressed: row.stepsState.deleteStep(row.index)
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 36
        cursorShape: Qt.PointingHandCursor
        onClicked: row.stepsState.deleteStep(row.index)

        NeoFocusRing {
            anchors.margins: 4
            controlRadius: 8
            shown: remove.activeFocus
        }

        NeoIcon {
            anchors.centerIn: parent
            name: "close"
            size: 16
            color: "#94A3B8"
        }
    }
}
