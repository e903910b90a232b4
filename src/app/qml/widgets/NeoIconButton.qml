import QtQuick
import Quendra

// A NeoButton holding one icon: padding 8, corner radius 12.
NeoButton {
    property color iconColor: Theme.mainText

    padding: 8
    radius: 12
    textColor: iconColor
}
