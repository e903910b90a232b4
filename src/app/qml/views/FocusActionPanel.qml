import QtQuick
import QtQuick.Controls.Basic
import Quendra

// The attack button: a tap strikes the current step, a long press (with more than one step left)
// strikes them all. Disabled with a spinner while an attack runs.
Column {
    id: root

    required property FocusViewState battle

    spacing: 10

    Rectangle {
        id: button

        objectName: "attackButton"
        width: root.width
        height: 56
        radius: 16
        color: Theme.accent
        opacity: root.battle.isAttacking ? 0.6 : 1
        scale: mouse.pressed && !root.battle.isAttacking ? 0.985 : 1

        Behavior on scale {
            NumberAnimation {
                duration: 120
                easing.type: Easing.OutCubic
            }
        }

        BusyIndicator {
            anchors.centerIn: parent
            width: 28
            height: 28
            running: root.battle.isAttacking
            visible: running
        }

        Row {
            anchors.centerIn: parent
            spacing: 8
            visible: !root.battle.isAttacking

            FocusIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "bolt"
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "完 成 步 骤"
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.Bold
            }
        }

        MouseArea {
            id: mouse

            anchors.fill: parent
            enabled: !root.battle.isAttacking
            onClicked: root.battle.attack()
            // With one step left there is no long press: holding and releasing is a tap.
            onPressAndHold: mouseEvent => {
                if (root.battle.onlyOne)
                    mouseEvent.accepted = false;
                else
                    root.battle.slashKill();
            }
        }
    }

    Text {
        objectName: "slashKillHint"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !root.battle.onlyOne
        text: "长按跳过剩余步骤"
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }
}
