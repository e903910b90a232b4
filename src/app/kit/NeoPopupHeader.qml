import QtQuick
import Quendra

// Title row of dialogs and sheets: the title and, at the right, a close button.
Item {
    id: header

    property string title
    property bool showCloseButton: true
    property bool closeButtonShadow: true

    signal closeRequested

    implicitHeight: Math.max(titleText.implicitHeight, closeButton.visible ? closeButton.implicitHeight : 0)
    visible: title !== "" || showCloseButton

    Text {
        id: titleText

        anchors.left: parent.left
        anchors.right: closeButton.visible ? closeButton.left : parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        color: Theme.mainText
        font.family: Theme.fontFamily
        font.pixelSize: 18
        font.weight: Font.Bold
        elide: Text.ElideRight
    }

    NeoIconButton {
        id: closeButton

        objectName: "popupCloseButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        icon: "close"
        iconSize: 18
        shadow: header.closeButtonShadow
        visible: header.showCloseButton
        tapAction: () => header.closeRequested()
    }
}
