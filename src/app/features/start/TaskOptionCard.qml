import QtQuick
import Quendra

// One task offered by the one-tap start: a dot in the task's colour, its name and notes, and a
// chevron. It slides in sideways after 90 ms per position; a tap selects it.
NeoButton {
    id: card

    /// {key, name, content, color} of the task.
    property var option: ({})
    /// Place among the options (0, 1, 2); the later ones come in later.
    property int position: 0
    readonly property var parts: TodoCard.split(option.name || "")

    accessibleName: option.name || ""

    implicitHeight: 72
    horizontalPadding: 18
    verticalPadding: 12
    radius: 18
    opacity: 0
    transform: Translate {
        id: shift

        x: 36
    }

    SequentialAnimation {
        running: true

        PauseAnimation {
            duration: 90 * card.position
        }
        ParallelAnimation {
            NumberAnimation {
                target: card
                property: "opacity"
                to: 1
                duration: 320
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                target: shift
                property: "x"
                to: 0
                duration: 420
                easing.type: Easing.OutBack
            }
        }
    }

    Item {
        width: parent.width
        height: parent.height

        Rectangle {
            id: dot

            objectName: "optionDot"
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12
            radius: 6
            color: card.option.color || Theme.accent
        }

        Column {
            anchors.left: dot.right
            anchors.leftMargin: 14
            anchors.right: chevron.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Row {
                width: parent.width
                spacing: 6

                Text {
                    id: emoji

                    anchors.verticalCenter: parent.verticalCenter
                    text: EmojiText.glyphs(card.parts.emoji)
                    font.family: Theme.emojiFontFamily
                    font.pixelSize: 16
                    visible: text !== ""
                }

                Text {
                    objectName: "optionName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - (emoji.visible ? emoji.width + parent.spacing : 0)
                    text: card.parts.title
                    color: Theme.mainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }

            Text {
                objectName: "optionContent"
                width: parent.width
                text: card.option.content || ""
                visible: text !== ""
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        NeoIcon {
            id: chevron

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron-right"
            size: 20
            color: Theme.withAlpha(Theme.secondaryText, 0.7)
        }
    }
}
