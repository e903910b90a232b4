import QtQuick
import Quendra

// Pull-to-refresh: follows the pull, then spins until the fetch has answered.
Item {
    id: refresher

    /// How far the page is pulled down past its top.
    property real pull: 0
    /// How far the page must be pulled to refresh.
    property real distance: 72
    property bool refreshing: false
    readonly property bool shown: refreshing || pull > 4

    objectName: "refreshIndicator"
    y: refreshing ? 20 : Math.min(pull, distance) - height + 12
    width: 40
    height: 40
    visible: shown
    opacity: refreshing ? 1 : Math.min(1, pull / distance)

    NeoShadow {
        anchors.fill: parent
        radius: 20
        shadows: NeoShadows.elevation(2)
        opaqueBox: true
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.card
    }
    Canvas {
        id: arc

        property real sweep: refresher.refreshing ? 0.75 : Math.min(0.8, refresher.pull / refresher.distance * 0.8)

        anchors.fill: parent
        anchors.margins: 10
        onSweepChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            ctx.lineWidth = 2.5;
            ctx.lineCap = "round";
            ctx.strokeStyle = "#4F8FD6";
            ctx.beginPath();
            const r = width / 2 - 1.5;
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + sweep * 2 * Math.PI);
            ctx.stroke();
        }

        RotationAnimator on rotation  {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: refresher.refreshing && WindowPresence.shown
        }
    }
}
