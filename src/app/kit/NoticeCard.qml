import QtQuick
import Quendra

// The notice's card: kind icon (pulsing), bold title above the message.
NeoSurface {
    id: card

    property int kind: NoticeQueue.Kind.information
    property string title
    property string message
    property bool pulsing: true
    readonly property string iconName: kind === NoticeQueue.Kind.error ? "error-outline" : kind === NoticeQueue.Kind.success ? "check-circle" : "info-outline"
    readonly property color iconColor: kind === NoticeQueue.Kind.error ? Theme.error : kind === NoticeQueue.Kind.success ? Theme.success : Theme.accent

    radius: 14
    padding: 16
    Accessible.role: Accessible.AlertMessage
    Accessible.name: title
    Accessible.description: message
    // One card shows every notice in turn: each new text is a new announcement.
    onTitleChanged: NoticeQueue.announce(card)
    onMessageChanged: NoticeQueue.announce(card)
    shadows: NeoShadows.regular("#1A0F172A")

    Row {
        width: card.availableWidth
        spacing: 14

        NeoIcon {
            id: icon

            objectName: "noticeIcon"
            anchors.verticalCenter: parent.verticalCenter
            name: card.iconName
            color: card.iconColor
            size: 28

            SequentialAnimation on opacity {
                running: card.pulsing && card.visible && WindowPresence.shown
                loops: Animation.Infinite
                onRunningChanged: if (!running)
                    icon.opacity = 1

                NumberAnimation {
                    from: 1
                    to: 0.4
                    duration: 1000
                }
                NumberAnimation {
                    from: 0.4
                    to: 1
                    duration: 1000
                }
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - icon.width - parent.spacing
            spacing: 4

            Text {
                objectName: "noticeTitle"
                width: parent.width
                text: card.title
                visible: text !== ""
                color: Theme.mainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }

            Text {
                objectName: "noticeMessage"
                width: parent.width
                text: card.message
                visible: text !== ""
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Medium
                wrapMode: Text.Wrap
                maximumLineCount: 6
                elide: Text.ElideRight
            }
        }
    }
}
