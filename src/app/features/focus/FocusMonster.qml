import QtQuick
import Quendra

// The current step as a monster: its face (the step's emoji) in a 220 × 220 area, which shakes,
// greys and squashes when struck, the slash over it, and its name card below. Made anew for
// every step, fading in while sliding up.
Item {
    id: root

    required property FocusViewState battle
    /// Shake controller, 0 to 1 over 1000 ms: forwards while hit, backwards after.
    property real shake: 0
    readonly property bool struck: battle.isHit || battle.isDying

    /// Ease-in-out (cubic Bézier 0.42, 0, 0.58, 1).
    function easeInOut(t) {
        let lo = 0, hi = 1, u = t;
        for (let i = 0; i < 20; ++i) {
            u = (lo + hi) / 2;
            const x = 3 * (1 - u) * (1 - u) * u * 0.42 + 3 * (1 - u) * u * u * 0.58 + u * u * u;
            if (x < t)
                lo = u;
            else
                hi = u;
        }
        return 3 * (1 - u) * u * u + u * u * u;
    }

    objectName: "focusMonster"
    opacity: 0
    Component.onCompleted: entrance.start()

    transform: Translate {
        id: slide

        y: root.height * 0.1
    }

    ParallelAnimation {
        id: entrance

        NumberAnimation {
            target: root
            property: "opacity"
            to: 1
            duration: 400
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: slide
            property: "y"
            to: 0
            duration: 400
            easing.type: Easing.OutCubic
        }
    }

    Connections {
        function onIsHitChanged() {
            shakeAnimation.stop();
            shakeAnimation.to = root.battle.isHit ? 1 : 0;
            shakeAnimation.duration = 1000 * Math.abs(shakeAnimation.to - root.shake);
            shakeAnimation.start();
        }

        target: root.battle
    }

    NumberAnimation {
        id: shakeAnimation

        target: root
        property: "shake"
    }

    Item {
        id: faceArea

        anchors.horizontalCenter: parent.horizontalCenter
        width: 220
        height: 220

        EffectText {
            id: face

            objectName: "monsterFace"
            anchors.fill: parent
            text: EmojiText.glyphs(root.battle.face)
            font.family: Theme.emojiFontFamily
            font.pixelSize: 160
            tintColor: "#64748B"
            tintStrength: root.struck ? 0.75 : 0
            opacity: root.battle.isDying ? 0 : 1
            transform: [
                Translate {
                    x: 5 * Math.sin(root.easeInOut(root.shake) * 20 * 2 * Math.PI)
                },
                Scale {
                    origin.x: face.width / 2
                    origin.y: face.height / 2
                    yScale: root.battle.isDying ? 0 : 1

                    Behavior on yScale {
                        NumberAnimation {
                            duration: 200
                        }
                    }
                }
            ]

            Behavior on tintStrength {
                NumberAnimation {
                    duration: 200
                }
            }
            Behavior on opacity {
                NumberAnimation {
                    duration: 200
                }
            }
        }

        Loader {
            id: slash

            anchors.fill: parent
            active: root.battle.showSlash

            sourceComponent: SlashEffectWidget {
                objectName: "slashEffect"
            }
        }

        // Handled out here: what the loader makes cannot see the battle (Qt 6.4's Loader refuses
        // bound components).
        Connections {
            function onComplete() {
                root.battle.slashFinished();
            }

            target: slash.item as SlashEffectWidget
        }
    }

    NeoSurface {
        objectName: "monsterNameCard"
        anchors.top: faceArea.bottom
        anchors.topMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, root.width)
        height: 52
        radius: 16
        horizontalPadding: 20
        verticalPadding: 0
        opacity: root.battle.isDying ? 0 : 1

        Behavior on opacity {
            NumberAnimation {
                duration: 200
            }
        }

        EmojiLabel {
            objectName: "monsterName"
            width: parent.width
            height: parent.height
            text: root.battle.monsterName
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Bold
        }
    }
}
