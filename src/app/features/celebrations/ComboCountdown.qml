pragma ComponentBehavior: Bound
import QtQuick
import Quendra

// How many tasks the current combo holds and how long it stays alive. Shows nothing, and takes
// no space, without a living combo.
Item {
    id: root

    property color warningColor: Theme.error
    readonly property alias countdownState: countdown

    objectName: "comboCountdown"
    visible: countdown.shown
    implicitWidth: row.implicitWidth
    implicitHeight: visible ? row.implicitHeight + 8 : 0

    ComboCountdownState {
        id: countdown

        store: TodoController
    }

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 6

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "·"
            color: "#E8772E"
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Bold
        }

        Text {
            objectName: "comboCountdownCount"
            anchors.verticalCenter: parent.verticalCenter
            text: countdown.comboCount
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.Bold
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "连击"
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 14
            color: Theme.border
        }

        // Every digit in a cell of the widest digit's width: the time does not jitter as it
        // counts down (tabular figures).
        Row {
            id: time

            readonly property color color: countdown.warning ? root.warningColor : "#64748B"

            objectName: "comboCountdownTime"
            anchors.verticalCenter: parent.verticalCenter

            TextMetrics {
                id: digit

                font: timeText.font
                text: "0"
            }

            Text {
                id: timeText

                visible: false
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }

            Repeater {
                model: countdown.timeText.split("")

                Text {
                    required property string modelData

                    width: modelData === ":" ? implicitWidth : Math.ceil(digit.advanceWidth)
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    color: time.color
                    font: timeText.font
                }
            }
        }
    }
}
