pragma ComponentBehavior: Bound
import QtQuick
import Quendra

// The start page's tip banner: caption "小贴士", the tip and an outlined acknowledge button in
// accentColor. Cards cross-fade over 300 ms (a new tip counts as a new card) while the banner's
// height eases to the card's.
Item {
    id: banner

    property color accentColor: "#4F8FD6"
    readonly property alias bannerState: bannerState
    /// Which card shows: the tip's index, or -1 for none.
    readonly property int cardKey: bannerState.cardVisible ? bannerState.tipIndex : -1
    property int _slot: 0
    property int _shownKey: -1

    function _show() {
        if (cardKey === _shownKey) {
            const card = _slot === 0 ? cardA : cardB;
            card.tipText = bannerState.content;
            card.buttonText = bannerState.confirmationLabel;
            return;
        }
        _shownKey = cardKey;
        _slot = 1 - _slot;
        const incoming = _slot === 0 ? cardA : cardB;
        incoming.tipText = bannerState.content;
        incoming.buttonText = bannerState.confirmationLabel;
        incoming.key = cardKey;
    }

    objectName: "tipsView"
    implicitHeight: _shownKey >= 0 ? (_slot === 0 ? cardA : cardB).implicitHeight : 0
    height: implicitHeight
    // Only while the height eases: at rest a clip would cut off the card's shadow and the
    // rounded bottom corners.
    clip: heightEase.running
    onCardKeyChanged: _show()
    Component.onCompleted: _show()

    Behavior on height {
        NumberAnimation {
            id: heightEase

            duration: 300
            easing.type: Easing.InOutCubic
        }
    }

    TipsViewState {
        id: bannerState

        store: TodoController
        onTextChanged: banner._show()
    }

    component TipCard: NeoSurface {
        id: card

        property string tipText
        property string buttonText
        property int key: -1
        property bool current: false

        function acknowledge() {
            HapticFeedback.tap();
            bannerState.acknowledge();
        }

        width: banner.width
        radius: 18
        padding: 16
        opacity: current && key >= 0 ? 1 : 0
        visible: opacity > 0
        enabled: current

        Behavior on opacity {
            NumberAnimation {
                duration: 300
                easing.type: Easing.InOutQuad
            }
        }

        Item {
            width: parent.width
            implicitHeight: Math.max(textColumn.implicitHeight, ack.height)

            Column {
                id: textColumn

                anchors.left: parent.left
                anchors.right: ack.left
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Text {
                    text: "小贴士"
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }

                Text {
                    objectName: card.current ? "tipsViewContent" : ""
                    width: parent.width
                    text: card.tipText
                    wrapMode: Text.Wrap
                    color: Theme.mainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Medium
                }
            }

            TextMetrics {
                id: labelMetrics

                text: card.buttonText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }

            Rectangle {
                id: ack

                objectName: card.current ? "tipsViewAcknowledge" : ""
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(Math.ceil(labelMetrics.advanceWidth) + 20 + 28, banner.width * 0.4)
                height: 36
                radius: 18
                color: ackArea.pressed ? Theme.withAlpha(banner.accentColor, 0.12) : "transparent"
                border.width: 1.5
                border.color: banner.accentColor
                // Only the showing card's button: the other card is disabled, so Tab skips it.
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: card.buttonText
                Accessible.focusable: true
                Accessible.onPressAction: card.acknowledge()
                Keys.onSpacePressed: card.acknowledge()
                Keys.onReturnPressed: card.acknowledge()
                Keys.onEnterPressed: card.acknowledge()

                Text {
                    objectName: card.current ? "tipsViewAcknowledgeLabel" : ""
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: ack.width - 28 - 20
                    text: card.buttonText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: banner.accentColor
                    font: labelMetrics.font
                }

                NeoIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow-forward"
                    size: 16
                    color: banner.accentColor
                }

                MouseArea {
                    id: ackArea

                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: card.acknowledge()
                }

                NeoFocusRing {
                    controlRadius: ack.radius
                    shown: ack.activeFocus
                }
            }
        }
    }

    TipCard {
        id: cardA

        current: banner._slot === 0
    }

    TipCard {
        id: cardB

        current: banner._slot === 1
    }
}
