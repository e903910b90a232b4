import QtQuick
import Quendra

// The big one-tap start button: an orange circle with a white lightning bolt above "一键启动",
// a breathing accent halo behind it and a pulsing bolt. Held down it sinks to 98 % without its
// shadow. A tap knocks hard (haptics) and opens the one-tap start.
Item {
    id: control

    property real diameter: 176
    property color color: "#F59E42"
    readonly property bool pressed: mouseArea.pressed

    signal tapped

    function start() {
        HapticFeedback.heavyImpact();
        tapped();
        Navigator.push("EmergencyStartView");
    }

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: "一键启动"
    Accessible.onPressAction: start()
    Keys.onSpacePressed: start()
    Keys.onReturnPressed: start()
    implicitWidth: diameter * 1.25
    implicitHeight: diameter * 1.25

    Rectangle {
        id: halo

        objectName: "startButtonHalo"
        anchors.centerIn: parent
        width: control.diameter * 1.18
        height: width
        radius: width / 2
        color: Theme.withAlpha(Theme.accent, 0.10)

        // Fades in from 20 % once, then breathes between 90 % and 110 % of its size.
        NumberAnimation on opacity {
            from: 0.2
            to: 1
            duration: 900
            easing.type: Easing.OutCubic
        }

        SequentialAnimation on scale {
            loops: Animation.Infinite
            running: WindowPresence.shown

            NumberAnimation {
                from: 0.9
                to: 1.1
                duration: 1800
                easing.type: Easing.InOutSine
            }
            NumberAnimation {
                from: 1.1
                to: 0.9
                duration: 1800
                easing.type: Easing.InOutSine
            }
        }
    }

    Item {
        id: button

        anchors.centerIn: parent
        width: control.diameter
        height: control.diameter
        scale: control.pressed ? 0.98 : 1

        Behavior on scale {
            NumberAnimation {
                duration: 120
                easing.type: Easing.OutQuad
            }
        }

        NeoShadow {
            anchors.fill: parent
            radius: width / 2
            opaqueBox: true
            opacity: control.pressed ? 0 : 1

            Behavior on opacity {
                NumberAnimation {
                    duration: 120
                    easing.type: Easing.OutQuad
                }
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: control.color
        }

        Column {
            anchors.centerIn: parent
            spacing: 6

            NeoIcon {
                id: bolt

                objectName: "startButtonBolt"
                anchors.horizontalCenter: parent.horizontalCenter
                name: "bolt"
                size: 56
                color: "white"

                SequentialAnimation on scale {
                    loops: Animation.Infinite
                    running: WindowPresence.shown

                    NumberAnimation {
                        from: 1
                        to: 1.12
                        duration: 1200
                        easing.type: Easing.InOutQuad
                    }
                    NumberAnimation {
                        from: 1.12
                        to: 1
                        duration: 1200
                        easing.type: Easing.InOutQuad
                    }
                }
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "一键启动"
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.weight: Font.Bold
            }
        }

        MouseArea {
            id: mouseArea

            objectName: "startButtonArea"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            // The round button only.
            containmentMask: QtObject {
                function contains(point: point): bool {
                    const r = button.width / 2;
                    const dx = point.x - r;
                    const dy = point.y - r;
                    return dx * dx + dy * dy <= r * r;
                }
            }
            onClicked: control.start()
        }
    }

    NeoFocusRing {
        anchors.fill: undefined
        anchors.centerIn: parent
        width: control.diameter + 2 * Theme.focusRingGap
        height: width
        radius: width / 2
        shown: control.activeFocus
    }
}
