import QtQuick
import QtQuick.Controls
import Quendra

// A radio choice: a round mark, accent blue when chosen, and its label.
RadioButton {
    id: control

    padding: 6
    spacing: 10
    onToggled: HapticFeedback.selectionClick()
    Accessible.name: text

    indicator: Rectangle {
        x: control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        radius: 10
        color: "white"
        border.width: 2
        border.color: control.checked ? Theme.accent : "#94A3B8"

        Behavior on border.color {
            ColorAnimation {
                duration: 150
            }
        }

        Rectangle {
            anchors.centerIn: parent
            width: 10
            height: 10
            radius: 5
            color: Theme.accent
            scale: control.checked ? 1 : 0

            Behavior on scale {
                NumberAnimation {
                    duration: 150
                    easing.type: Easing.OutBack
                }
            }
        }
    }

    NeoFocusRing {
        objectName: "focusRing"
        controlRadius: 8
        shown: control.visualFocus
    }

    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        verticalAlignment: Text.AlignVCenter
        text: control.text
        color: Theme.mainText
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }
}
