import QtQuick
import Quendra

// A question typed out by its timeline, with the underscore cursor. The whole text's height is
// kept from the first character, so what lies below does not move while it types.
Item {
    id: root

    property TypingTimeline timeline
    property alias color: typed.color
    property alias font: typed.font
    /// Height of the part typed so far (a scrolling parent follows it).
    readonly property real typedHeight: typed.implicitHeight

    implicitWidth: full.implicitWidth
    implicitHeight: full.implicitHeight

    EmojiLabel {
        id: full

        width: parent.width
        visible: false
        text: root.timeline ? root.timeline.text + "_" : ""
        wrapMode: Text.Wrap
        font: typed.font
        lineHeight: typed.lineHeight
    }

    EmojiLabel {
        id: typed

        objectName: "typedText"
        width: parent.width
        text: root.timeline ? root.timeline.shownText + (root.timeline.cursorVisible ? "_" : "") : ""
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        color: Theme.mainText
        font.family: Theme.fontFamily
        font.pixelSize: 20
        font.weight: Font.DemiBold
        lineHeight: 1.35
    }
}
