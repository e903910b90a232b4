import QtQuick
import QtQuick.Controls
import Quendra

// A modal sheet rising from the bottom of the window: window background colour, top corners of
// radius 24, over a scrim. Optional title and close button; your children go below them. Going
// back (Navigator.pop), Esc or a press on the scrim closes it.
Popup {
    id: sheet

    default property alias content: body.data
    property string title
    property bool showCloseButton: true
    property bool dismissible: true
    property real maximumWidth: 640
    /// Share of the window's height the sheet may take at most.
    property real maximumHeightFraction: 0.9
    /// How far the sheet has risen, 0 to 1 (the enter and exit transitions run it).
    property real reveal: 1

    parent: Overlay.overlay
    x: ((parent ? parent.width : 0) - width) / 2
    y: (parent ? parent.height : 0) - height * reveal
    width: Math.min(parent ? parent.width : 400, maximumWidth)
    height: Math.min(implicitHeight, (parent ? parent.height : 800) * maximumHeightFraction)
    padding: 20
    topPadding: 22
    modal: true
    dim: true
    focus: true
    closePolicy: dismissible ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.NoAutoClose
    onAboutToShow: Navigator.layerOpened(sheet)
    onAboutToHide: Navigator.layerClosed(sheet)

    Overlay.modal: Rectangle {
        color: Theme.scrim
    }

    enter: Transition {
        NumberAnimation {
            property: "reveal"
            from: 0
            to: 1
            duration: 260
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "reveal"
            from: 1
            to: 0
            duration: 200
            easing.type: Easing.InCubic
        }
    }

    background: NeoSheetFrame {}

    contentItem: Column {
        spacing: 16

        NeoPopupHeader {
            width: parent.width
            title: sheet.title
            showCloseButton: sheet.showCloseButton
            closeButtonShadow: true
            onCloseRequested: sheet.close()
        }

        Item {
            id: body

            width: parent.width
            implicitWidth: {
                let w = 0;
                for (let i = 0; i < children.length; ++i)
                    if (children[i].visible)
                        w = Math.max(w, children[i].implicitWidth);
                return w;
            }
            implicitHeight: {
                let h = 0;
                for (let i = 0; i < children.length; ++i)
                    if (children[i].visible)
                        h = Math.max(h, children[i].y + children[i].height);
                return h;
            }
            height: implicitHeight
        }
    }
}
