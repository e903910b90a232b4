pragma ComponentBehavior: Bound
import QtQuick
import Quendra

// A markdown text as a column of blocks, top to bottom. It does not scroll by itself and takes
// the height of its content; the caller puts it in a scrolling area.
Column {
    id: root

    property string text
    // The dialect always draws at this base size.
    readonly property int baseSize: 16
    // Bold, italic and struck-through runs take the colour of the place the text is shown in.
    property color ambientColor: Theme.mainText

    MarkdownDocument {
        id: document
        source: root.text
    }

    Repeater {
        model: document.nodes

        delegate: MarkdownBlock {
            required property var modelData

            width: root.width
            node: modelData
            depth: 0
            baseSize: root.baseSize
            ambientColor: root.ambientColor
        }
    }
}
