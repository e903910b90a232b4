pragma ComponentBehavior: Bound
import QtQuick
import Quendra

// One row of the read-only sub-step tree: a check box and the text. A step with children is an
// expandable section, collapsed at first, listing a tile per child indented by 24.
Column {
    id: tile

    /// {text, hasText, isComplete, children} of the step.
    required property var step
    required property color pageColor
    property bool expanded: false

    readonly property var children_: step.children || []
    readonly property bool hasChildren: children_.length > 0

    width: parent ? parent.width : implicitWidth

    Item {
        objectName: "stepRow"
        width: tile.width
        height: Math.max(40, label.implicitHeight + (tile.hasChildren ? 16 : 12))

        NeoIcon {
            id: box

            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            name: tile.step.isComplete === true ? "checkbox-checked" : "checkbox-blank"
            size: 22
            color: tile.step.isComplete === true ? tile.pageColor : "#9AA5B5"
        }

        EmojiLabel {
            id: label

            objectName: "stepText"
            anchors.left: box.right
            anchors.leftMargin: 12
            anchors.right: arrow.visible ? arrow.left : parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: tile.step.hasText ? tile.step.text : "No content"
            wrapMode: Text.Wrap
            color: tile.step.isComplete === true ? "#94A3B8" : Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.strikeout: tile.step.isComplete === true
        }

        NeoIcon {
            id: arrow

            objectName: "expandArrow"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            name: "expand-more"
            size: 22
            color: Theme.secondaryText
            visible: tile.hasChildren
            rotation: tile.expanded ? 180 : 0

            Behavior on rotation  {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.OutCubic
                }
            }
        }

        MouseArea {
            objectName: "expandArea"
            anchors.fill: parent
            enabled: tile.hasChildren
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: tile.expanded = !tile.expanded
        }
    }

    Column {
        objectName: "stepChildren"
        x: 24
        width: tile.width - 24
        visible: tile.expanded

        Repeater {
            model: tile.expanded ? tile.children_ : []

            delegate: Loader {
                id: childLoader

                required property var modelData

                width: parent ? parent.width : 0
                // A tile holds tiles of its own kind; loaded by url, as a file cannot name itself.
                Component.onCompleted: setSource(Qt.resolvedUrl("RecursiveSubtaskTile.qml"), {
                        "step": childLoader.modelData,
                        "pageColor": tile.pageColor
                    })
            }
        }
    }
}
