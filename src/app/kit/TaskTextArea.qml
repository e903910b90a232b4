import QtQuick
import QtQuick.Controls
import Quendra

// A multi-line text field on a white soft surface, between minimumLines and maximumLines tall
// (it scrolls beyond), with a hint while empty.
NeoSurface {
    id: field

    property alias text: area.text
    property alias area: area
    property string hint
    property int minimumLines: 3
    property int maximumLines: 8
    readonly property real lineHeight: Math.ceil(fontMetrics.lineSpacing)
    /// Enter sends `submitted` instead of breaking the line; Shift+Enter still breaks it.
    property bool submitOnEnter: false

    /// The text changed (typing or pasting).
    signal edited(string text)
    signal submitted

    function _enter(event) {
        if (!submitOnEnter || (event.modifiers & Qt.ShiftModifier)) {
            event.accepted = false;
            return;
        }
        submitted();
    }

    // Tasks never hold a tab, so Tab and Shift+Tab leave the field as in a one-line field.
    function _tab(event, forward) {
        const next = area.nextItemInFocusChain(forward);
        if (next && next !== area)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
        event.accepted = true;
    }

    function forceInputFocus() {
        area.forceActiveFocus();
    }

    radius: 14
    padding: 0
    implicitHeight: Math.max(minimumLines * lineHeight, Math.min(maximumLines * lineHeight, area.implicitHeight - area.topPadding - area.bottomPadding)) + 28

    NeoFocusRing {
        objectName: "focusRing"
        controlRadius: field.radius
        shown: area.activeFocus
    }

    FontMetrics {
        id: fontMetrics

        font: area.font
    }

    ScrollView {
        id: scroller

        width: field.width
        height: field.height
        contentWidth: availableWidth

        TextArea {
            id: area

            objectName: "textAreaInput"
            width: scroller.availableWidth
            padding: 14
            wrapMode: TextEdit.Wrap
            placeholderText: field.hint
            placeholderTextColor: "#94A3B8"
            color: Theme.mainText
            selectionColor: Theme.withAlpha(Theme.accent, 0.35)
            selectedTextColor: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            background: null
            Accessible.name: field.hint
            Keys.onReturnPressed: event => field._enter(event)
            Keys.onEnterPressed: event => field._enter(event)
            Keys.onTabPressed: event => field._tab(event, !(event.modifiers & Qt.ShiftModifier))
            Keys.onBacktabPressed: event => field._tab(event, false)
            onTextChanged: field.edited(text)
        }
    }
}
