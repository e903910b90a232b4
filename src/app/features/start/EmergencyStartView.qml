import QtQuick
import QtQuick.Controls
import Quendra

// The one-tap start: draws up to three open tasks (or takes a typed one), has the AI break the
// chosen task into starter steps when it has none, then puts focus mode in its place. While it
// prepares or waits for the AI it shows a pulsing circle, a spinner and what it is doing.
Item {
    id: root

    /// The screen's logic (tests and previews drive it).
    readonly property alias startState: logic
    property bool _framed: false

    objectName: "emergencyStartView"

    EmergencyStartViewState {
        id: logic

        store: TodoController

        runner: Decompositions
        page: root
        onCreatingChanged: creating ? busyLayer.open() : busyLayer.close()
    }

    // The choice is made once the screen has been drawn.
    Connections {
        target: root.Window.window
        enabled: !root._framed

        function onFrameSwapped() {
            root._framed = true;
            logic._selectAndPrepareTask();
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    Item {
        id: waiting

        objectName: "startWaiting"
        anchors.fill: parent
        visible: !logic.choosing

        Rectangle {
            objectName: "startPulse"
            anchors.centerIn: parent
            width: 300
            height: 300
            radius: 150
            color: Theme.withAlpha(Theme.accent, 0.18)

            SequentialAnimation on scale {
                loops: Animation.Infinite
                running: waiting.visible && WindowPresence.shown

                NumberAnimation {
                    from: 1
                    to: 1.5
                    duration: 2000
                    easing.type: Easing.InOutSine
                }
                NumberAnimation {
                    from: 1.5
                    to: 1
                    duration: 2000
                    easing.type: Easing.InOutSine
                }
            }
        }

        BusyIndicator {
            id: spinner

            objectName: "startSpinner"
            anchors.centerIn: parent
            running: waiting.visible
            palette.dark: Theme.accent
        }

        Column {
            anchors.top: spinner.bottom
            anchors.topMargin: 48
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width - 48, 360)
            spacing: 16

            Text {
                id: title

                objectName: "startTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: logic.title
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.letterSpacing: 4
                opacity: 0
                onTextChanged: titleFade.restart()
                Component.onCompleted: titleFade.restart()

                NumberAnimation {
                    id: titleFade

                    target: title
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: 600
                    easing.type: Easing.OutCubic
                }
            }

            NeoSurface {
                objectName: "startSubtitleCard"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, subtitle.implicitWidth + 2 * horizontalPadding)
                radius: 18
                horizontalPadding: 24
                verticalPadding: 16
                visible: logic.subtitle !== ""

                Text {
                    id: subtitle

                    objectName: "startSubtitle"
                    width: parent.width
                    text: logic.subtitle
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: Theme.mainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.weight: Font.Bold
                }
            }

            // Stops waiting for the AI: focus mode starts on the task as it is.
            NeoButton {
                objectName: "startCancelBreakDown"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: logic.breakingDown
                text: "取消"
                textColor: Theme.accent
                verticalPadding: 8
                horizontalPadding: 24
                tapAction: () => logic.cancelBreakDown()
            }
        }
    }

    Item {
        id: choosing

        objectName: "startChoosing"
        anchors.fill: parent
        visible: logic.choosing

        NeoIconButton {
            objectName: "emergencyStartBack"
            x: 16
            y: 16
            width: 44
            height: 44
            radius: 22
            icon: "arrow-back"
            tapAction: () => logic.back()
        }

        Flickable {
            anchors.fill: parent
            anchors.topMargin: 72
            contentWidth: width
            contentHeight: Math.max(height, panel.implicitHeight + 48)
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            TaskSelectionPanel {
                id: panel

                objectName: "taskSelectionPanel"
                // Centred in the window, not in the space under the back button.
                x: (parent.width - width) / 2
                y: Math.max(24, (root.height - implicitHeight) / 2 - 72)
                width: Math.min(420, root.width - 48)
                options: logic.options
                drawCount: logic.drawCount
                selectAction: position => logic.selectOption(position)
                createAction: name => logic.createTaskFromName(name)
                redrawAction: logic.hasCandidates ? () => logic._randomizeTasks() : null
                opacity: 0
                transform: Translate {
                    id: panelShift
                }
            }
        }

        // Fades in over 400 ms while sliding up.
        ParallelAnimation {
            id: panelEntrance

            NumberAnimation {
                target: panel
                property: "opacity"
                from: 0
                to: 1
                duration: 400
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                target: panelShift
                property: "y"
                from: 40
                to: 0
                duration: 400
                easing.type: Easing.OutCubic
            }
        }

        onVisibleChanged: if (visible)
            panelEntrance.restart()
    }

    NeoBusyLayer {
        id: busyLayer

        objectName: "emergencyStartBusy"
    }
}
