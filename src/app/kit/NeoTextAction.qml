import QtQuick
import Quendra

// A flat text button: no padding, no minimum size, no press highlight. The hover colour shows
// while the pointer is over it; without a tap action the text is at 45 % opacity and inert.
Text {
    id: control

    /// function() run on a tap; null for none.
    property var tapAction: null
    property color normalColor: Theme.accent
    /// Optional colour while hovered.
    property var hoverColor: null
    readonly property bool interactive: typeof tapAction === "function"
    readonly property bool hovered: mouseArea.containsMouse

    signal tapped

    function _tap() {
        if (!interactive)
            return;
        HapticFeedback.tap();
        tapAction(); // qmllint disable type
        tapped();
    }

    color: !interactive ? Theme.withAlpha(normalColor, normalColor.a * Theme.disabledOpacity) : hovered && hoverColor !== null && hoverColor !== undefined ? hoverColor : normalColor
    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.weight: Font.DemiBold
    activeFocusOnTab: interactive
    Keys.onSpacePressed: _tap()
    Keys.onReturnPressed: _tap()
    Keys.onEnterPressed: _tap()
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.focusable: interactive
    Accessible.onPressAction: _tap()

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        enabled: control.interactive
        hoverEnabled: true
        cursorShape: control.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: control._tap()
    }

    NeoFocusRing {
        objectName: "focusRing"
        controlRadius: 4
        shown: control.activeFocus && control.interactive
    }
}
