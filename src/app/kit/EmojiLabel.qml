import QtQuick
import Quendra

// Task and step text. Qt picks a font per character, which splits an emoji sequence whose parts
// also exist in a text font (♂ in 🧍‍♂️, ✍ in ✍️) into a colour glyph and a grey one; here each
// sequence is set in the colour emoji font. Text without emoji stays plain (and can elide).
Item {
    id: label

    /// The text as typed.
    property string text
    property alias color: inner.color
    property alias font: inner.font
    property alias wrapMode: inner.wrapMode
    property alias elide: inner.elide
    property alias maximumLineCount: inner.maximumLineCount
    property alias horizontalAlignment: inner.horizontalAlignment
    property alias verticalAlignment: inner.verticalAlignment
    property alias lineHeight: inner.lineHeight
    readonly property bool hasEmoji: EmojiText.hasEmoji(text)

    implicitWidth: inner.implicitWidth
    implicitHeight: inner.implicitHeight

    Text {
        id: inner

        anchors.fill: parent
        text: label.hasEmoji ? EmojiText.richText(label.text) : label.text
        textFormat: label.hasEmoji ? Text.RichText : Text.PlainText
        font.family: Theme.fontFamily
    }
}
