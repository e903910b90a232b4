import QtQuick
import Quendra

// Focus mode: the task's unfinished steps as monsters struck down one at a time, then the
// victory screen. Opened with the task's id: `Navigator.push("FocusView", {todoId: id})`.
Item {
    id: root

    property double todoId: -1
    /// The screen's logic (tests and previews drive it).
    readonly property alias battle: focusState

    // Space is the strike (held for the long-press time: strike all), and the claim once won.
    function _spaceButton() {
        const shown = stage.item;
        if (!shown)
            return null;
            return focusState.victory ? shown.claimButton : shown.attackButton;
        }

    objectName: "focusView"
    focus: true
    Keys.onPressed: event => {
        const button = event.key === Qt.Key_Space && event.modifiers === Qt.NoModifier ? _spaceButton() : null;
        if (button)
            button.pressKey(event);
    }
    Keys.onReleased: event => {
        const button = event.key === Qt.Key_Space ? _spaceButton() : null;
        if (button)
            button.releaseKey(event);
    }

    FocusViewState {
        id: focusState

        store: TodoController
        runner: Decompositions

        todoId: root.todoId // qmllint disable type
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    // A task that left the store leaves the screen empty.
    Item {
        anchors.fill: parent
        visible: focusState.present

        Item {
            id: appBar

            objectName: "focusAppBar"
            anchors.left: parent.left
            anchors.right: parent.right
            height: 68

            NeoIconButton {
                objectName: "focusBackButton"
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                icon: "arrow-back"
                tapAction: () => Navigator.pop()
            }

            NeoSurface {
                objectName: "focusTitleChip"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, appBar.width - 150)
                radius: 18
                horizontalPadding: 16
                verticalPadding: 8

                EmojiLabel {
                    width: parent.width
                    text: focusState.title
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.mainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
            }

            NeoIconButton {
                objectName: "focusSpeakerButton"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                icon: focusState.autoRead ? "volume-up" : "volume-off"
                iconColor: focusState.autoRead ? "black" : "#CBD5E1"
                accessibleName: "朗读"
                tapAction: () => focusState.toggleAutoRead()
            }
        }

        Loader {
            id: stage

            anchors.top: appBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            sourceComponent: focusState.victory ? victoryScreen : battleField
        }
    }

    // Qt 6.4's Loader refuses bound components, so this file cannot be bound and the linter
    // cannot follow ids into the components below.
    // qmllint disable unqualified
    Component {
        id: battleField

        Item {
            readonly property NeoButton attackButton: actions.attackButton

            // The background word, behind the battle.
            Text {
                anchors.centerIn: parent
                text: "QUENDRA"
                opacity: 0.06
                color: Theme.mainText
                font.family: Theme.fontFamily
                font.pixelSize: 64
                font.weight: Font.Black
                font.letterSpacing: 6
            }

            Column {
                id: column

                readonly property real gap: (height - statusBar.height - monster.height - split.height - actions.height) / 2

                anchors.fill: parent
                anchors.margins: 20
                anchors.topMargin: 4

                FocusStatusBar {
                    id: statusBar

                    width: column.width
                    battle: focusState
                }

                Item {
                    width: 1
                    height: column.gap
                }

                // A new display for every step, so each monster makes its entrance.
                Item {
                    id: monster

                    width: column.width
                    height: 220 + 20 + 52

                    Repeater {
                        model: [focusState.monsterKey]

                        FocusMonster {
                            width: monster.width
                            height: monster.height
                            battle: focusState
                        }
                    }
                }

                FocusSplitAction {
                    id: split

                    anchors.horizontalCenter: parent.horizontalCenter
                    battle: focusState
                }

                Item {
                    width: 1
                    height: column.gap
                }

                FocusActionPanel {
                    id: actions

                    width: column.width
                    battle: focusState
                }
            }
        }
    }

    Component {
        id: victoryScreen

        FocusVictory {
            battle: focusState
        }
    }
    // qmllint enable unqualified
}
