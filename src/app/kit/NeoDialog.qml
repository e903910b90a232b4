import QtQuick
import QtQuick.Controls
import Quendra

// A modal dialog in the middle of the window: white, corner radius 16, 1-unit border, lifted
// shadow, over a scrim. Optional title and close button; your children go below them. Going back
// (Navigator.pop) closes it, so does Esc or a press outside (unless `dismissible` is off).
Popup {
    id: dialog

    default property alias content: body.data
    property string title
    property bool showCloseButton: false
    property bool dismissible: true
    /// Share of the window's width, capped by maximumWidth.
    property real widthFraction: 0.8
    property real maximumWidth: 520

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min((parent ? parent.width : 400) * widthFraction, maximumWidth)
    padding: 20
    modal: true
    dim: true
    focus: true
    closePolicy: dismissible ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.NoAutoClose
    onAboutToShow: Navigator.layerOpened(dialog)
    onAboutToHide: Navigator.layerClosed(dialog)

    Overlay.modal: Rectangle {
        color: Theme.scrim

        Behavior on opacity {
            NumberAnimation {
                duration: 150
            }
        }
    }

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 160
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            property: "scale"
            from: 0.94
            to: 1
            duration: 200
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: 120
        }
    }

    background: NeoDialogFrame {}

    contentItem: Column {
        spacing: 14

        NeoPopupHeader {
            width: parent.width
            title: dialog.title
            showCloseButton: dialog.showCloseButton
            closeButtonShadow: false
            onCloseRequested: dialog.close()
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
