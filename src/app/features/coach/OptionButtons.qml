pragma ComponentBehavior: Bound
import QtQuick
import Quendra

// A question page's options: one full-width raised button per label, in order; a tap chooses it.
Column {
    id: root

    property BasePageState pageState
    /// Buttons stay visible but take no taps (while the page works on a choice).
    property bool busy: false

    spacing: 12

    Repeater {
        model: root.pageState ? root.pageState.options : []

        delegate: NeoButton {
            id: option

            required property int index
            required property string modelData

            objectName: "option_" + index
            width: root.width
            radius: 16
            padding: 16
            tapAction: root.busy ? null : () => root.pageState.choose(option.index)

            EmojiLabel {
                width: parent.width
                text: option.modelData
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.mainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
        }
    }
}
