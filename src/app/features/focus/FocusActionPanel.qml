import QtQuick
import QtQuick.Controls.Basic
import Quendra

// The attack button: a tap strikes the current step, a long press (offered only with more than
// one step left) strikes them all. Disabled with a spinner while an attack runs.
Column {
    id: root

    required property FocusViewState battle
    readonly property alias attackButton: attack

    spacing: 10

    NeoButton {
        id: attack

        objectName: "attackButton"
        width: root.width
        height: 56
        radius: 16
        color: Theme.accent
        text: root.battle.isAttacking ? "" : "完 成 步 骤"
        icon: root.battle.isAttacking ? "" : "bolt"
        font.family: Theme.fontFamily
        font.pixelSize: 17
        font.weight: Font.Bold
        tapAction: root.battle.isAttacking ? null : () => root.battle.attack()
        longPressAction: root.battle.isAttacking || root.battle.onlyOne ? null : () => root.battle.slashKill()

        BusyIndicator {
            objectName: "attackSpinner"
            anchors.centerIn: parent
            implicitWidth: 28
            implicitHeight: 28
            running: root.battle.isAttacking
            visible: running
            palette.dark: "white"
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
