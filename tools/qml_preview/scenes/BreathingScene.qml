import QtQuick
import Quendra

// The breathing exercise; 3 s after opening the circle is growing through the inhale.
BreathingPage {
    width: 420
    height: 820
}
