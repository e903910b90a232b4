import QtQuick
import QtQuick.Shapes
import Quendra

// Focus mode's line icons on a 24-unit grid: a filled part and a stroked part per name.
Item {
    id: root

    property string name
    property color color: Theme.mainText
    property real size: 20

    readonly property var _filled: ({
            "star": "M12 2.5 L14.9 8.6 L21.5 9.3 L16.5 13.8 L17.9 20.4 L12 17 L6.1 20.4 L7.5 13.8 L2.5 9.3 L9.1 8.6 Z",
            "bolt": "M13.5 2 L4.5 13.5 H11 L10 22 L19.5 10 H13 Z",
            "speaker": "M3 9 H7 L12 4.5 V19.5 L7 15 H3 Z",
            "speaker_off": "M3 9 H7 L12 4.5 V19.5 L7 15 H3 Z",
            "trophy": "M7 3 H17 V9 A5 5 0 0 1 7 9 Z M10.5 14 H13.5 V18 H10.5 Z M7 18.5 H17 V21 H7 Z"
        })
    readonly property var _stroked: ({
            "timer": "M12 21 A8 8 0 1 1 12.01 21 M12 13 V8.5 M10 2.5 H14 M12 2.5 V5",
            "speaker": "M15.5 9 A4.5 4.5 0 0 1 15.5 15 M18 6.5 A8 8 0 0 1 18 17.5",
            "speaker_off": "M16 9.5 L21 14.5 M21 9.5 L16 14.5",
            "trophy": "M7 5.5 H4 A3 3 0 0 0 8 10.5 M17 5.5 H20 A3 3 0 0 1 16 10.5",
            "back": "M15 5 L8 12 L15 19"
        })

    implicitWidth: size
    implicitHeight: size

    Shape {
        anchors.centerIn: parent
        width: 24
        height: 24
        scale: root.size / 24

        ShapePath {
            fillColor: root.color
            strokeColor: "transparent"

            PathSvg {
                path: root._filled[root.name] || ""
            }
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: root.color
            strokeWidth: 2
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin

            PathSvg {
                path: root._stroked[root.name] || ""
            }
        }
    }
}
