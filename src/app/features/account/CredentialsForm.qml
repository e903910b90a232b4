import QtQuick
import QtQuick.Controls
import Quendra

// The card of the sign-in and registration screens, centred and scrollable: a badge and title,
// a line under it, the inputs given inside, the screen's button, and a question with the way to
// the other screen under the card. The keyboard starts in firstField.
Item {
    id: form

    required property string icon
    required property string title
    required property string subtitle
    /// The input the keyboard starts in, once the screen is in the window.
    required property NeoTextField firstField
    required property string buttonName
    required property string buttonLabel
    required property var buttonAction
    property bool busy: false
    property bool succeeded: false
    /// The line under the card: a question and the action that answers it.
    required property string question
    required property string answerName
    required property string answerText
    required property var answerAction
    /// Room kept around the card when the screen is tall enough.
    property real margin: 64
    /// The inputs, one under the other.
    default property alias fields: fieldColumn.data

    Flickable {
        id: scroll

        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + form.margin)
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column

            width: Math.min(scroll.width - 40, 420)
            x: (scroll.width - width) / 2
            y: (scroll.contentHeight - implicitHeight) / 2
            spacing: 24

            NeoSurface {
                width: parent.width
                radius: 24
                padding: 24

                Column {
                    width: parent.width
                    spacing: 16

                    Row {
                        spacing: 14

                        RaisedBadge {
                            icon: form.icon
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: form.title
                            color: Theme.mainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 24
                            font.weight: Font.Bold
                        }
                    }

                    Text {
                        width: parent.width
                        text: form.subtitle
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }

                    Item {
                        width: 1
                        height: 4
                    }

                    Column {
                        id: fieldColumn

                        width: parent.width
                        spacing: 16
                    }

                    Item {
                        width: 1
                        height: 4
                    }

                    ThreeStateButton {
                        objectName: form.buttonName
                        width: parent.width
                        label: form.buttonLabel
                        busy: form.busy
                        succeeded: form.succeeded
                        action: form.buttonAction
                    }
                }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter

                Text {
                    text: form.question
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }

                NeoTextAction {
                    objectName: form.answerName
                    text: form.answerText
                    tapAction: form.answerAction
                }
            }
        }
    }

    Timer {
        interval: 0
        running: true
        onTriggered: form.firstField.forceInputFocus()
    }
}
