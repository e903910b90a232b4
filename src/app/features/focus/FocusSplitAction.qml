import QtQuick
import QtQuick.Controls.Basic
import Quendra

// "拆得更小" under the monster: a quiet text action. After three minutes on one step a soft pill
// fades in around it, offering it without asking anything. A spinner shows while the split streams.
Item {
    id: root

    required property FocusViewState battle

    implicitWidth: pill.width
    implicitHeight: 40

    Rectangle {
        id: pill

        objectName: "splitHint"
        anchors.centerIn: parent
        width: content.implicitWidth + 32
        height: 36
        radius: 18
        color: Theme.withAlpha(Theme.accent, 0.1)
        border.width: 1
        border.color: Theme.withAlpha(Theme.accent, 0.3)
        opacity: root.battle.splitHint ? 1 : 0
        visible: opacity > 0

        Behavior on opacity {
            NumberAnimation {
                duration: 600
                easing.type: Easing.OutCubic
            }
        }
    }

    Row {
        id: content

        anchors.centerIn: parent
        spacing: 6

        BusyIndicator {
            objectName: "splitSpinner"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 18
            implicitHeight: 18
            running: root.battle.splitting
            visible: running
        }
        NeoIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.battle.splitting
            name: "sparkle"
            size: 16
            color: action.color
        }
        NeoTextAction {
            id: action

            objectName: "splitAction"
            anchors.verticalCenter: parent.verticalCenter
            text: root.battle.splitting ? "正在拆分…" : "拆得更小"
            normalColor: root.battle.splitHint ? Theme.accent : Theme.secondaryText
            font.pixelSize: 14
            tapAction: root.battle.canSplit ? () => root.battle.splitCurrent() : null
        }
    }
}
