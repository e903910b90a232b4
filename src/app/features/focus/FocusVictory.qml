import QtQuick
import Quendra

// No step left: the trophy over a pulsing circle, a shimmering title and "领取战利品", which
// completes the task and leaves focus mode. Scales in with an ease-out-back curve.
Item {
    id: root

    required property FocusViewState battle
    readonly property alias claimButton: claim

    objectName: "focusVictory"
    scale: 0
    Component.onCompleted: scaleIn.start()

    NumberAnimation {
        id: scaleIn

        target: root
        property: "scale"
        from: 0
        to: 1
        duration: 400
        easing.type: Easing.OutBack
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 420)
        spacing: 16

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 200
            height: 200

            Rectangle {
                id: pulse

                objectName: "victoryPulse"
                anchors.fill: parent
                radius: width / 2
                color: "#DCEBFA"

                ParallelAnimation {
                    running: WindowPresence.shown
                    loops: Animation.Infinite

                    NumberAnimation {
                        target: pulse
                        property: "scale"
                        from: 0.8
                        to: 1.2
                        duration: 1000
                    }
                    NumberAnimation {
                        target: pulse
                        property: "opacity"
                        from: 1
                        to: 0
                        duration: 1000
                    }
                }
            }

            NeoIcon {
                anchors.centerIn: parent
                name: "trophy"
                color: "#F5A623"
                size: 100
            }
        }

        EffectText {
            id: title

            objectName: "victoryTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: implicitWidth + 40
            height: implicitHeight
            text: "启 动 成 功 !"
            color: Theme.mainText
            shimmerColor: "#9CC3F0"
            font.family: Theme.fontFamily
            font.pixelSize: 30
            font.weight: Font.Black

            NumberAnimation on shimmerPhase {
                from: 0
                to: 1
                duration: 2000
                loops: Animation.Infinite
                running: WindowPresence.shown
            }
        }

        Text {
            objectName: "victoryTaskName"
            width: parent.width
            text: "成功启动任务 " + root.battle.taskName
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }

        Item {
            width: 1
            height: 8
        }

        NeoButton {
            id: claim

            objectName: "claimButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 220
            height: 52
            radius: 16
            color: Theme.accent
            text: "领取战利品"
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.Bold
            tapAction: root.battle.claiming ? null : () => root.battle.claimSpoils()
        }
    }
}
