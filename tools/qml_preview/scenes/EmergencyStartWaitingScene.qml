import QtQuick
import Quendra

// The one-tap start waiting for the AI to break the chosen task down: the pulsing circle, the
// spinner, the title and the subtitle card. The preview has no page stack, so the launch that
// follows the choice changes nothing and the waiting display stays.
Item {
    width: 420
    height: 780

    EmergencyStartView {
        id: start

        anchors.fill: parent
    }

    Timer {
        interval: 300
        running: start.startState.choosing
        onTriggered: start.startState.selectOption(0)
    }
}
