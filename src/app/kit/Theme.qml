pragma Singleton
import QtQuick

// The kit's palette and the application's theme values.
QtObject {
    readonly property color mainText: "#0F172A"
    readonly property color secondaryText: "#64748B"
    readonly property color border: "#DCE5F1"
    readonly property color windowBackground: "#F9FBFE"
    readonly property color accent: "#4F8FD6"
    readonly property color success: "#78B88A"
    readonly property color error: "#E28C8C"
    readonly property color card: "#FFFFFF"
    // Behind modal dialogs and sheets.
    readonly property color scrim: Qt.rgba(15 / 255, 23 / 255, 42 / 255, 0.38)

    readonly property int dialogRadius: 16
    readonly property int dialogElevation: 14
    readonly property int menuRadius: 14
    readonly property int menuElevation: 12
    readonly property int sheetRadius: 24
    readonly property string fontFamily: "Noto Sans CJK SC"
    // Text that is only an emoji; mixed text goes through EmojiLabel.
    readonly property string emojiFontFamily: "Noto Color Emoji"

    // The kit's press and size animations.
    readonly property int pressMs: 120
    readonly property int swatchMs: 180
    // Share of a colour's opacity kept by controls without an action.
    readonly property real disabledOpacity: 0.45
    // The keyboard focus outline and its distance from the control.
    readonly property int focusRingWidth: 2
    readonly property int focusRingGap: 3
    // Screens stay a readable column this wide at most, centred in wider windows.
    readonly property int contentMaxWidth: 600
    // How long a key (Space in focus mode) is held to count as a long press, as a pointer's.
    readonly property int longPressMs: 500

    function withAlpha(c, alpha) {
        return Qt.rgba(c.r, c.g, c.b, alpha);
    }

    // WCAG relative luminance and contrast ratio of two opaque colours.
    function luminance(c) {
        const lin = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
        return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
    }
    function contrastRatio(a, b) {
        const la = luminance(a), lb = luminance(b);
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
    }
    // c mixed towards the main text colour, in steps of 5 %, until it reads on background at
    // the given ratio (4.5 : 1 for body text), so it keeps as much of its hue as it can.
    function readableOn(c, background, ratio) {
        const wanted = ratio === undefined ? 4.5 : ratio;
        for (let step = 0; step <= 20; ++step) {
            const t = step / 20;
            const mixed = Qt.rgba(c.r + (mainText.r - c.r) * t, c.g + (mainText.g - c.g) * t, c.b + (mainText.b - c.b) * t, 1);
            if (contrastRatio(mixed, background) >= wanted)
                return mixed;
        }
        return mainText;
    }
}
