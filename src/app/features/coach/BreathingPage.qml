import QtQuick
import QtQuick.Controls
import Quendra

// The breathing exercise: three cycles of inhale, hold, exhale, hold paced by a pulsing circle,
// then a word of praise and the way back. Back closes it at any time.
Item {
    id: page

    /// The exercise's clock (tests and previews read it).
    readonly property alias breathing: breathingState

    objectName: "breathingPage"
    focus: true
    Keys.onEscapePressed: Navigator.closeTopLayer()
    // Escape reaches the screen on top.
    StackView.onActivated: forceActiveFocus()

    BreathingPageState {
        id: breathingState
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    Item {
        id: topBar

        anchors.left: parent.left
        anchors.right: parent.right
        height: 64

        NeoIconButton {
            objectName: "breathingBack"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow-back"
            color: "transparent"
            borderColor: "transparent"
            shadow: false
            tapAction: () => Navigator.closeTopLayer()
        }

        Text {
            anchors.centerIn: parent
            text: "呼吸训练"
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.Bold
        }
    }

    Item {
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right

        Column {
            objectName: "breathingRunning"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            spacing: 28
            visible: !breathingState.finished

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "先进行深呼吸练习放松一下吧"
                color: Theme.mainText
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.Medium
            }

            // The circle grows and shrinks inside a box of its full size, so nothing around moves.
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 200
                height: 200

                Rectangle {
                    objectName: "breathingCircle"
                    anchors.centerIn: parent
                    width: 200 * breathingState.circleScale
                    height: width
                    radius: width / 2
                    color: Theme.withAlpha(breathingState.stageColor, 0.5)
                }
            }

            Text {
                objectName: "breathingStage"
                anchors.horizontalCenter: parent.horizontalCenter
                text: breathingState.stageName
                color: breathingState.stageColor
                font.family: Theme.fontFamily
                font.pixelSize: 32
                font.weight: Font.Bold
            }

            Text {
                objectName: "breathingRemaining"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "剩余时间: " + breathingState.remainingSeconds + " 秒"
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 16
            }
        }

        Column {
            objectName: "breathingFinished"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            spacing: 28
            visible: breathingState.finished

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "很好，你已经完成了深呼吸练习！"
                color: Theme.mainText
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }

            NeoButton {
                objectName: "breathingReturn"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 160
                color: Theme.accent
                borderColor: Theme.accent
                textColor: "white"
                text: "返回"
                tapAction: () => Navigator.closeTopLayer()
            }
        }
    }
}
