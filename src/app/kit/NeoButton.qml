import QtQuick
import Quendra

// The kit's pressable button. Enabled while it has a tap or a long-press action; without either it
// is dimmed and inert. Sinks to 98.5 % while pressed. A long press runs only the long-press action.
// Content: `text` (and `icon`), or your own children centred inside the padding.
Item {
    id: control

    default property alias content: holder.data
    /// function() run on a tap; null for none.
    property var tapAction: null
    /// function() run on a long press; null for none.
    property var longPressAction: null
    property color color: Theme.card
    property color borderColor: Theme.border
    /// Text and icon colour; unset picks white or the main text colour by the background's brightness.
    property var textColor: undefined
    property real padding: 14
    property real horizontalPadding: padding
    property real verticalPadding: padding
    property real radius: 14
    property bool shadow: true
    property string text
    /// Name of a NeoIcon drawn before the text.
    property string icon
    property real iconSize: 20
    property font font: Qt.font({
            family: Theme.fontFamily,
            pixelSize: 15,
            weight: Font.DemiBold
        })
    /// What assistive technology reads: the text, or a name given for icon-only buttons.
    property string accessibleName: text
    /// Draws the pressed look without a press (the developer gallery uses it).
    property bool showPressed: false

    readonly property bool interactive: typeof tapAction === "function" || typeof longPressAction === "function"
    readonly property bool down: interactive && (_pressed || showPressed || keyHold.down)
    readonly property color contentColor: textColor !== undefined && textColor !== null ? textColor : NeoColors.contentColorOn(color)
    /// What the button sits on; a button without an action shows its colour at 45 % over it.
    property color surfaceColor: Theme.card
    // Mixed here rather than drawn translucent, so the shadow under the button never shows
    // through and greys it.
    readonly property color backgroundColor: interactive ? color : Qt.tint(surfaceColor, Theme.withAlpha(color, color.a * Theme.disabledOpacity))

    property bool _pressed: false

    signal tapped
    signal longPressed

    function _longPress() {
        if (typeof longPressAction !== "function")
            return;
        _pressed = false;
        HapticFeedback.longPress();
        longPressAction(); // qmllint disable type
        longPressed();
    }

    // Enter or Space, from the button's own keys or handed over by its screen (Space in focus
    // mode): a tap on release, the long-press action once held for the long-press time.
    function pressKey(event) {
        event.accepted = true;
        if (interactive && !event.isAutoRepeat)
            keyHold.press();
    }

    function releaseKey(event) {
        event.accepted = true;
        if (!event.isAutoRepeat)
            keyHold.release();
    }

    function _isActivationKey(key) {
        return key === Qt.Key_Space || key === Qt.Key_Return || key === Qt.Key_Enter;
    }

    function _tap() {
        if (typeof tapAction !== "function")
            return;
        HapticFeedback.tap();
        tapAction(); // qmllint disable type
        tapped();
    }

    implicitWidth: holder.implicitWidth + 2 * horizontalPadding
    implicitHeight: holder.implicitHeight + 2 * verticalPadding
    activeFocusOnTab: interactive
    scale: down ? 0.985 : 1
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.focusable: interactive
    Accessible.onPressAction: _tap()
    Keys.onPressed: event => {
        if (_isActivationKey(event.key) && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier)
            pressKey(event);
    }
    Keys.onReleased: event => {
        if (_isActivationKey(event.key))
            releaseKey(event);
    }
    onActiveFocusChanged: if (!activeFocus)
        keyHold.cancel()
    onInteractiveChanged: if (!interactive) {
        _pressed = false;
        keyHold.cancel();
    }

    KeyHold {
        id: keyHold

        holdMs: Theme.longPressMs
        holdEnabled: typeof control.longPressAction === "function"
        onTapped: control._tap()
        onHeld: control._longPress()
    }

    Behavior on scale {
        NumberAnimation {
            duration: Theme.pressMs
            easing.type: Easing.OutCubic
        }
    }

    NeoShadow {
        id: shadowItem

        property color shadowColor: control.down ? "#0A0F172A" : NeoShadows.defaultColor

        objectName: "buttonShadow"
        anchors.fill: parent
        radius: control.radius
        visible: control.shadow
        shadows: NeoShadows.regular(shadowColor)
        opaqueBox: background.color.a >= 1

        Behavior on shadowColor {
            ColorAnimation {
                duration: Theme.pressMs
                easing.type: Easing.OutCubic
            }
        }
    }

    Rectangle {
        id: background

        objectName: "buttonBackground"
        anchors.fill: parent
        radius: control.radius
        color: control.backgroundColor
        border.width: 1
        border.color: control.interactive ? control.borderColor : Qt.tint(control.surfaceColor, Theme.withAlpha(control.borderColor, control.borderColor.a * Theme.disabledOpacity))

        Behavior on color {
            ColorAnimation {
                duration: Theme.pressMs
                easing.type: Easing.OutCubic
            }
        }
    }

    Item {
        id: holder

        x: control.horizontalPadding
        y: control.verticalPadding
        width: Math.max(0, control.width - 2 * control.horizontalPadding)
        height: Math.max(0, control.height - 2 * control.verticalPadding)
        implicitWidth: {
            let w = 0;
            for (let i = 0; i < children.length; ++i)
                if (children[i].visible)
                    w = Math.max(w, children[i].implicitWidth);
            return w;
        }
        implicitHeight: {
            let h = 0;
            for (let i = 0; i < children.length; ++i)
                if (children[i].visible)
                    h = Math.max(h, children[i].implicitHeight);
            return h;
        }

        Row {
            objectName: "buttonLabel"
            anchors.centerIn: parent
            spacing: 8
            visible: control.text !== "" || control.icon !== ""

            NeoIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: control.icon
                size: control.iconSize
                color: control.contentColor
                visible: control.icon !== ""
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font: control.font
                color: control.contentColor
                visible: control.text !== ""
            }
        }
    }

    MouseArea {
        objectName: "buttonMouseArea"
        anchors.fill: parent
        enabled: control.interactive
        pressAndHoldInterval: Theme.longPressMs
        cursorShape: control.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onPressed: control._pressed = true
        onReleased: control._pressed = false
        onCanceled: control._pressed = false
        onPressAndHold: mouse => {
            // Without a long-press action a long hold is still a tap when released.
            if (typeof control.longPressAction !== "function") {
                mouse.accepted = false;
                return;
            }
            control._longPress();
        }
        onClicked: control._tap()
    }

    NeoFocusRing {
        objectName: "focusRing"
        controlRadius: control.radius
        shown: control.activeFocus && control.interactive
        // An accent-filled button (the round +) would swallow an accent ring.
        ringColor: Qt.colorEqual(control.color, Theme.accent) ? Theme.mainText : Theme.accent
        halo: Qt.colorEqual(control.color, Theme.accent)
    }
}
