import QtQuick
import QtQuick.Controls.Basic
import Quendra

// Focus mode: the task's unfinished steps as monsters struck down one at a time, then the
// victory screen. Opened with the task's id (`Navigator.push(…, {todoId: id})`).
Item {
    id: root

    property double todoId: -1
    /// The screen's logic (tests and previews drive it).
    readonly property alias battle: focusState

    function goBack() {
        if (root.StackView.view)
            root.StackView.view.pop();
    }

    objectName: "focusView"

    FocusViewState {
        id: focusState

        todoId: root.todoId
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
            height: 64

            FocusRoundButton {
                objectName: "focusBackButton"
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                icon: "back"
                onClicked: root.goBack()
            }

            Rectangle {
                objectName: "focusTitleChip"
                anchors.centerIn: parent
                width: Math.min(titleText.implicitWidth + 32, appBar.width - 160)
                height: 36
                radius: 18
                color: Theme.card
                border.color: Theme.border

                Text {
                    id: titleText

                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    text: focusState.title
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: Theme.mainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
            }

            FocusRoundButton {
                objectName: "focusSpeakerButton"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                icon: focusState.autoRead ? "speaker" : "speaker_off"
                iconColor: focusState.autoRead ? "black" : "#CBD5E1"
                onClicked: focusState.toggleAutoRead()
            }
        }

        Loader {
            anchors.top: appBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            sourceComponent: focusState.victory ? victoryScreen : battleField
        }
    }

    Component {
        id: battleField

        Item {
            // The background word, behind the focusState.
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

                anchors.fill: parent
                anchors.margins: 20

                FocusStatusBar {
                    id: statusBar

                    width: column.width
                    battle: focusState
                }

                Item {
                    width: 1
                    height: (column.height - statusBar.height - monster.height - actions.height) / 2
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

                Item {
                    width: 1
                    height: (column.height - statusBar.height - monster.height - actions.height) / 2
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
}
