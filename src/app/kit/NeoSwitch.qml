import QtQuick
import QtQuick.Controls
import Quendra

// An on/off switch: a pill track, accent blue when on, with a white knob that slides across.
Switch {
    id: control

    implicitWidth: 48
    implicitHeight: 28
    padding: 0
    spacing: 0
    focusPolicy: Qt.TabFocus
    onToggled: HapticFeedback.selectionClick()
    Accessible.name: text

    indicator: Rectangle {
        x: control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        width: 46
        height: 26
        radius: 13
        color: control.checked ? Theme.accent : "#CBD5E1"
        opacity: control.enabled ? 1 : Theme.disabledOpacity

        Behavior on color {
            ColorAnimation {
                duration: 150
            }
        }

        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            radius: 11
            color: "white"
            border.width: 1
            border.color: Theme.withAlpha(Theme.mainText, 0.06)

            Behavior on x {
                NumberAnimation {
                    duration: 150
                    easing.type: Easing.OutCubic
                }
            }
        }
    }

    contentItem: Item {}

    NeoFocusRing {
        objectName: "focusRing"
        controlRadius: 14
        shown: control.visualFocus
    }
}
