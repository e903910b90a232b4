import QtQuick
import QtQuick.Controls
import Quendra

// A full-width accent button whose label has three states: a small spinner while busy (and no
// tap action, so it is dimmed), a white tick once succeeded, the text otherwise.
NeoButton {
    id: control

    property string label
    property bool busy: false
    property bool succeeded: false
    /// function() run on a tap while not busy.
    property var action: null

    implicitHeight: 54
    color: Theme.accent
    borderColor: Theme.accent
    textColor: "white"
    radius: 16
    tapAction: busy ? null : action
    text: busy || succeeded ? "" : label

    BusyIndicator {
        objectName: "buttonSpinner"
        anchors.centerIn: parent
        width: 24
        height: 24
        running: control.busy
        visible: control.busy
        palette.dark: "white"
    }

    NeoIcon {
        objectName: "buttonTick"
        anchors.centerIn: parent
        name: "check"
        size: 24
        color: "white"
        visible: control.succeeded && !control.busy
    }
}
