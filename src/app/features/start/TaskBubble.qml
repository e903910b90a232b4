import QtQuick
import Quendra

// One task on the start page: its emoji on a tile while open; in greys and crossed out once
// completed. A tap opens the task.
Item {
    id: bubble

    property string emoji
    property bool completed: false
    property var todoId: -1
    property string spokenName

    function open() {
        AppActions.openTodo(bubble.todoId);
    }

    objectName: "taskBubble"
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: spokenName !== "" ? spokenName : emoji
    Accessible.onPressAction: open()
    Keys.onSpacePressed: open()
    Keys.onReturnPressed: open()
    Keys.onEnterPressed: open()
    implicitWidth: 48
    implicitHeight: 48

    // Only the variant on show is built: thousands of bubbles are made as the page scrolls.
    Loader {
        anchors.fill: parent
        sourceComponent: bubble.completed ? completedFace : openFace
    }

    // Qt 6.4's Loader refuses bound components, so this file cannot be bound and the linter
    // cannot follow ids into the components below.
    // qmllint disable unqualified
    Component {
        id: openFace

        NeoIconTile {
            text: bubble.emoji
        }
    }

    Component {
        id: completedFace

        Item {
            // Two bars crossing it out, under the emoji and light, so a grey 👨‍👩‍👧‍👦 stays
            // recognisable while its ends still read as crossed out.
            Repeater {
                model: [-0.78, 0.78]

                delegate: Rectangle {
                    required property real modelData

                    objectName: "crossBar"
                    anchors.centerIn: parent
                    width: 2
                    height: 38
                    radius: 1
                    color: Theme.withAlpha(Theme.secondaryText, 0.55)
                    rotation: modelData * 180 / Math.PI
                }
            }

            GreyscaleText {
                objectName: "greyEmoji"
                anchors.centerIn: parent
                text: bubble.emoji
                pixelSize: 20
            }
        }
    }
    // qmllint enable unqualified

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: bubble.open()
    }

    NeoFocusRing {
        objectName: "focusRing"
        controlRadius: 12
        shown: bubble.activeFocus
    }
}
