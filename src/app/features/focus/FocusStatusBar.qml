import QtQuick
import Quendra

// Focus mode's status card: the step clock, the points and level chips and the progress bar.
NeoSurface {
    id: root

    required property FocusViewState battle
    /// The bar's value: animated towards the progress, from 0 on first show.
    property real shownProgress: 0

    Component.onCompleted: shownProgress = Qt.binding(() => root.battle.progress)

    Behavior on shownProgress {
        NumberAnimation {
            duration: 300
        }
    }

    Column {
        id: content

        width: root.availableWidth
        spacing: 14

        Item {
            width: content.width
            height: 32

            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                NeoIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "timer"
                    color: Theme.secondaryText
                    size: 22
                }
                Text {
                    objectName: "focusClock"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.battle.focusTime
                    color: Theme.mainText
                    font.family: "DejaVu Sans Mono"
                    font.pixelSize: 22
                    font.weight: Font.Black
                }
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Rectangle {
                    objectName: "focusPointsChip"
                    height: 30
                    width: pointsRow.implicitWidth + 20
                    radius: 15
                    color: Theme.windowBackground
                    border.color: Theme.border

                    Row {
                        id: pointsRow

                        anchors.centerIn: parent
                        spacing: 4

                        NeoIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "star"
                            color: "#F5A623"
                            size: 16
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: (root.battle.pointsShown / 100).toFixed(2) // qmllint disable type
                            color: Theme.mainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                        }
                    }
                }

                Rectangle {
                    objectName: "focusLevelChip"
                    height: 30
                    width: levelText.implicitWidth + 20
                    radius: 15
                    color: Theme.accent

                    Text {
                        id: levelText

                        anchors.centerIn: parent
                        text: "LV " + root.battle.level
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.Bold
                    }
                }
            }
        }

        Rectangle {
            objectName: "focusProgressBar"
            width: content.width
            height: 8
            radius: 4
            color: Theme.border

            Rectangle {
                objectName: "focusProgressFill"
                width: parent.width * Math.max(0, Math.min(1, root.shownProgress))
                height: parent.height
                radius: 4
                color: Theme.accent
            }
        }
    }
}
