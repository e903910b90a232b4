import QtQuick
import Quendra

// The point card over a screen, with a combo tag; the screenshot catches it mid count-up.
Rectangle {
    width: 420
    height: 200
    color: Theme.windowBackground

    PointAnimationWidget {
        fromPoints: 125000
        toPoints: 126450
        comboCount: 3
    }
}
