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
    height: surface.implicitHeight
    opacity: timeline.opacity
    transform: Translate {
        y: timeline.offset * card.height
    }

    PointCardAnimation {
        id: timeline

        objectName: "pointCardAnimation"
        fromPoints: card.fromPoints // qmllint disable type
        toPoints: card.toPoints // qmllint disable type
    }

    Component.onCompleted: timeline.start()

    NeoSurface {
        id: surface

        anchors.fill: parent
        radius: 18
        padding: 14

        Item {
            width: parent.width
            height: parent.height
            implicitHeight: Math.max(badge.height, amountColumn.implicitHeight, combo.implicitHeight)

            Rectangle {
                id: badge

                objectName: "pointCardBadge"
                anchors.verticalCenter: parent.verticalCenter
                width: 46
                height: 46
                radius: 14
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: "#FFE7A3"
                    }
                    GradientStop {
                        position: 1
                        color: "#FFC46B"
                    }
                }

                NeoIcon {
                    anchors.centerIn: parent
                    name: "sparkle"
                    color: "#FFFFFF"
                    size: 26
                }
            }

            Column {
                id: amountColumn

                anchors.left: badge.right
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter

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

            Column {
                id: combo

                objectName: "pointCardCombo"
                visible: card.comboCount > 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                NeoTag {
                    objectName: "pointCardComboTag"
                    anchors.right: parent.right
                    text: card.comboCount + "连击"
                    textColor: "#E8772E"
                }

                Row {
                    anchors.right: parent.right
                    spacing: 4

                    NeoIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "coin"
                        color: "#F2A93B"
                        size: 15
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
}
