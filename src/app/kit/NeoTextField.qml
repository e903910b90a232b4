pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// A one-line text field on a white soft surface: floating label, prefix icon, optional obscured
// input and an error line below.
Item {
    id: control

    property alias text: input.text
    property string label
    /// Name of a NeoIcon shown before the input; empty for none.
    property string prefixIcon
    property bool obscureText: false
    /// Shown below the field in the error colour when not empty.
    property string errorText
    property alias input: input
    property alias readOnly: input.readOnly
    property alias maximumLength: input.maximumLength
    readonly property bool floating: input.activeFocus || input.text !== "" || input.preeditText !== ""

    /// The user changed the text.
    signal textEdited(string text)
    signal accepted

    function forceInputFocus() {
        input.forceActiveFocus();
    }

    implicitWidth: 280
    implicitHeight: surface.implicitHeight + (errorLabel.visible ? errorLabel.implicitHeight + 6 : 0)

    NeoSurface {
        id: surface

        width: parent.width
        radius: 14
        padding: 16
        verticalPadding: 0
        implicitHeight: 58

        Item {
            width: parent.width
            height: parent.height
            implicitHeight: 58

            NeoIcon {
                id: prefix

                anchors.verticalCenter: parent.verticalCenter
                name: control.prefixIcon
                size: 20
                color: Theme.secondaryText
                visible: control.prefixIcon !== ""
            }

            Text {
                id: labelText

                x: input.x
                y: control.floating ? 8 : (parent.height - height) / 2
                text: control.label
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: control.floating ? 12 : 15

                Behavior on y {
                    NumberAnimation {
                        duration: 150
                        easing.type: Easing.OutCubic
                    }
                }
                Behavior on font.pixelSize {
                    NumberAnimation {
                        duration: 150
                        easing.type: Easing.OutCubic
                    }
                }
            }

            TextField {
                id: input

                objectName: "neoTextFieldInput"
                anchors.left: prefix.visible ? prefix.right : parent.left
                anchors.leftMargin: prefix.visible ? 12 : 0
                anchors.right: parent.right
                y: control.label !== "" ? 24 : (parent.height - height) / 2
                padding: 0
                leftPadding: 0
                rightPadding: 0
                background: null
                color: Theme.mainText
                selectionColor: Theme.withAlpha(Theme.accent, 0.35)
                selectedTextColor: Theme.mainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                echoMode: control.obscureText ? TextInput.Password : TextInput.Normal
                passwordCharacter: "•"
                passwordMaskDelay: 0
                cursorDelegate: Rectangle {
                    id: cursor

                    width: 2
                    color: Theme.accent
                    visible: input.activeFocus && input.cursorVisible

                    SequentialAnimation on opacity {
                        running: cursor.visible && WindowPresence.shown
                        loops: Animation.Infinite
                        alwaysRunToEnd: false

                        PropertyAction {
                            value: 1
                        }
                        PauseAnimation {
                            duration: 530
                        }
                        PropertyAction {
                            value: 0
                        }
                        PauseAnimation {
                            duration: 530
                        }
                    }
                }
                Accessible.name: control.label
                Accessible.description: control.errorText
                onTextEdited: control.textEdited(text)
                onAccepted: control.accepted()
            }
        }
    }

    // Beside the surface, not in it: inside it would sit within the padding and cut through
    // the prefix icon.
    NeoFocusRing {
        objectName: "focusRing"
        anchors.fill: surface
        controlRadius: surface.radius
        shown: input.activeFocus
    }

    Text {
        id: errorLabel

        objectName: "neoTextFieldError"
        anchors.top: surface.bottom
        anchors.topMargin: 6
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.right: parent.right
        text: control.errorText
        visible: control.errorText !== ""
        color: Theme.error
        font.family: Theme.fontFamily
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}
