import QtQuick
import QtQuick.Controls
import Quendra

// The frame of a draw's reveal over the whole window: the still, darkened screens beneath, the
// layer bookkeeping, and taps and keys anywhere handed to `reveal`, which runs the timeline and
// asks to close. What the reveal shows goes inside (into the content item, over the tap area).
Popup {
    id: frame

    required property GachaRevealState reveal
    /// Going back waits, like a tap, until the reveal may close.
    readonly property bool holdsBack: !reveal.canClose
    /// How dark the screens beneath are drawn.
    property real dimming: 0.85

    property bool _closing: false

    /// Closed for good (the opener then deletes the dialog).
    signal dismissed

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    dim: false
    focus: true
    closePolicy: Popup.NoAutoClose
    onAboutToShow: {
        Navigator.layerOpened(frame);
        reveal.startWhenShown(frame.parent);
    }
    onAboutToHide: {
        _closing = true;
        Navigator.layerClosed(frame);
    }
    onClosed: {
        dismissed();
        reveal.markClosed();
    }

    Connections {
        function onCloseRequested() {
            frame.close();
        }

        target: frame.reveal
    }

    // The screens beneath as a still picture while the dialog is up (a whole-window dark
    // layer over live screens would redraw them on every frame of the animation).
    background: Item {
        StillBackdrop {
            anchors.fill: parent
            active: frame.visible && !frame._closing
        }

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, frame.dimming)
        }
    }

    contentItem: Item {
        focus: true
        Keys.onEscapePressed: frame.reveal.tap()
        Keys.onReturnPressed: frame.reveal.tap()
        Keys.onSpacePressed: frame.reveal.tap()

        MouseArea {
            objectName: "gachaDialogTapArea"
            anchors.fill: parent
            onClicked: frame.reveal.tap()
        }
    }
}
