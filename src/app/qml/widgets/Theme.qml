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

    readonly property int dialogRadius: 16
    readonly property int menuRadius: 14
    readonly property int sheetRadius: 24
    readonly property string fontFamily: "Noto Sans CJK SC"
}
