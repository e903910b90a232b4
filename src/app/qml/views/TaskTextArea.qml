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

    /// The text changed (typing or pasting).
    signal edited(string text)

    function forceInputFocus() {
        area.forceActiveFocus();
    }

    radius: 14
    padding: 0
    implicitHeight: Math.max(minimumLines * lineHeight, Math.min(maximumLines * lineHeight, area.implicitHeight - area.topPadding - area.bottomPadding)) + 28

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
            onTextChanged: field.edited(text)
        }
    }
}
