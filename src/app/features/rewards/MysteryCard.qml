import QtQuick
import Quendra

// A draw's card before it turns: dark diagonal gradient, steel-blue border and glow, and a
// question mark.
Item {
    id: card

    property real borderWidth: 4
    property real radius: 20
    property real markSize: 96

    NeoShadow {
        anchors.fill: parent
        radius: card.radius
        shadows: [
            {
                "color": "#668FA3BD",
                "offsetX": 0,
                "offsetY": 0,
                "blur": card.borderWidth * 6,
                "spread": card.borderWidth / 2
            }
        ]
        opaqueBox: true
    }

    // Light at the top left, dark at the bottom right: a vertical and a horizontal fall-off.
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "#394859"
            }
            GradientStop {
                position: 1
                color: "#1E293B"
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: card.radius
        gradient: Gradient {
            orientation: Gradient.Horizontal

            GradientStop {
                position: 0
                color: "#00394859"
            }
            GradientStop {
                position: 1
                color: "#B31E293B"
            }
        }
        border.width: card.borderWidth
        border.color: "#8FA3BD"
    }

    NeoIcon {
        anchors.centerIn: parent
        name: "question-mark"
        size: card.markSize
        color: "#CBD5E1"
    }
}
