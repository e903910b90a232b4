import QtQuick
import Quendra

// The point card: a card across the top of the window that counts the total up, holds and
// leaves. The timeline is PointCardAnimation; the overlay removes the card once it has left.
Item {
    id: card

    property real fromPoints: 0
    property real toPoints: 0
    property int comboCount: 0
    readonly property alias animation: timeline

    objectName: "pointCard"
    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.top: parent ? parent.top : undefined
    anchors.leftMargin: 12
    anchors.rightMargin: 12
    anchors.topMargin: 8
    implicitHeight: 76
    height: implicitHeight
    opacity: timeline.opacity
    transform: Translate {
        y: timeline.offset * card.height
    }

    PointCardAnimation {
        id: timeline

        objectName: "pointCardAnimation"
        fromPoints: card.fromPoints
        toPoints: card.toPoints
    }

    Component.onCompleted: timeline.start()

    // Soft drop shadow, then the card.
    Rectangle {
        anchors.fill: surface
        anchors.topMargin: 4
        anchors.bottomMargin: -4
        radius: surface.radius
        color: "#140F172A"
    }

    Rectangle {
        id: surface

        anchors.fill: parent
        radius: 18
        color: Theme.card
        border.width: 1
        border.color: Theme.border

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            Rectangle {
                objectName: "pointCardBadge"
                width: 46
                height: 46
                radius: 14
                anchors.verticalCenter: parent.verticalCenter
                gradient: Gradient {
                    GradientStop { position: 0; color: "#FFE7A3" }
                    GradientStop { position: 1; color: "#FFC46B" }
                }

                Text {
                    anchors.centerIn: parent
                    text: "✨"
                    font.family: "Noto Color Emoji"
                    font.pixelSize: 22
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0

                Text {
                    text: "积分奖励"
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }

                Row {
                    spacing: 3

                    Text {
                        id: amount

                        objectName: "pointCardAmount"
                        text: timeline.amountText
                        color: Theme.mainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 28
                        font.weight: Font.Bold
                    }

                    Text {
                        anchors.baseline: amount.baseline
                        text: "PTS"
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }
            }
        }

        Column {
            objectName: "pointCardCombo"
            visible: card.comboCount > 0
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Rectangle {
                anchors.right: parent.right
                width: comboLabel.implicitWidth + 20
                height: comboLabel.implicitHeight + 10
                radius: height / 2
                color: "#FFF1E6"
                border.width: 1
                border.color: "#FFD9B8"

                Text {
                    id: comboLabel

                    objectName: "pointCardComboTag"
                    anchors.centerIn: parent
                    text: card.comboCount + "连击"
                    color: "#E8772E"
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }

            Row {
                anchors.right: parent.right
                spacing: 4

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "🪙"
                    font.family: "Noto Color Emoji"
                    font.pixelSize: 13
                }

                Text {
                    objectName: "pointCardTotal"
                    anchors.verticalCenter: parent.verticalCenter
                    text: timeline.totalText
                    color: Theme.mainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
