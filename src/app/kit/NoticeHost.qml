import QtQuick
import QtQuick.Controls
import Quendra

// Shows the notice queue's current notice at the top of its parent: slides it in and out as the
// queue's phase says and lets the user swipe it away (sideways or up). A popup without focus or
// modality, so it stays above open dialogs and sheets while everything around it gets its input.
Popup {
    id: host

    /// Off until the host is in a window: a popup cannot open before.
    property bool active: true
    readonly property real margin: 16
    readonly property alias noticeCard: card
    readonly property real shownY: margin
    readonly property real hiddenY: -card.height - 40 // clear of the shadow too
    property int _lastPhase: NoticeQueue.Phase.hidden

    function _sync() {
        const phase = NoticeQueue.phase;
        switch (phase) {
        case NoticeQueue.Phase.entering:
            fling.stop();
            if (_lastPhase === NoticeQueue.Phase.hidden) {
                swipe.x = 0;
                swipe.y = 0;
                card.y = hiddenY;
            }
            slide.stop();
            slide.to = shownY;
            slide.start();
            break;
        case NoticeQueue.Phase.shown:
            if (!slide.running)
                card.y = shownY;
            break;
        case NoticeQueue.Phase.leaving:
            slide.stop();
            slide.to = hiddenY;
            slide.start();
            break;
        default:
            slide.stop();
            fling.stop();
            card.y = hiddenY;
            swipe.x = 0;
            swipe.y = 0;
        }
        _lastPhase = phase;
    }

    x: (parent ? parent.width - width : 0) / 2
    y: 0
    width: Math.min((parent ? parent.width : 0) - 2 * margin, 640)
    // The popup takes every click inside its own area, so the area ends where the card does: a card
    // sliding away must not leave an invisible strip that swallows the top bar's buttons.
    height: Math.max(0, card.y + swipe.y + card.height)
    padding: 0
    modal: false
    dim: false
    focus: false
    closePolicy: Popup.NoAutoClose
    background: null
    visible: active && NoticeQueue.phase !== NoticeQueue.Phase.hidden
    Component.onCompleted: _sync()

    Connections {
        function onPhaseChanged() {
            host._sync();
        }

        target: NoticeQueue
    }

    contentItem: Item {
        NoticeCard {
            id: card

            objectName: "noticeCard"
            y: host.hiddenY
            width: host.width
            kind: NoticeQueue.kind
            title: NoticeQueue.title
            message: NoticeQueue.message
            transform: Translate {
                id: swipe
            }

            DragHandler {
                id: dragHandler

                target: null
                enabled: NoticeQueue.phase !== NoticeQueue.Phase.hidden && !fling.running
                onTranslationChanged: {
                    if (!active)
                        return;
                    swipe.x = translation.x;
                    swipe.y = Math.min(0, translation.y);
                }
                onActiveChanged: {
                    if (active)
                        return;
                    const sideways = Math.abs(swipe.x) > card.width * 0.25;
                    const upwards = swipe.y < -card.height * 0.4;
                    if (sideways) {
                        flingX.to = swipe.x > 0 ? host.parent.width : -host.parent.width;
                        flingY.to = swipe.y;
                    } else if (upwards) {
                        flingX.to = swipe.x;
                        flingY.to = -(card.y + card.height + 40);
                    } else {
                        flingX.to = 0;
                        flingY.to = 0;
                    }
                    fling.dismiss = sideways || upwards;
                    fling.start();
                }
            }
        }
    }

    NumberAnimation {
        id: slide

        target: card
        property: "y"
        duration: NoticeQueue.slideMs
        easing.type: Easing.OutCubic
    }

    ParallelAnimation {
        id: fling

        property bool dismiss: false

        onFinished: if (dismiss)
            NoticeQueue.swipedAway()

        NumberAnimation {
            id: flingX

            target: swipe
            property: "x"
            duration: 180
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            id: flingY

            target: swipe
            property: "y"
            duration: 180
            easing.type: Easing.OutCubic
        }
    }
}
