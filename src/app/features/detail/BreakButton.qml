pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Quendra

// Shown in place of the sub-step list while a task has none: asks the AI to break the task
// into two-minute starter steps (the answer streams into Decompositions.buffer).
Item {
    id: root

    property double todoId: -1

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    BreakButtonState {
        id: logic

        store: TodoController

        runner: Decompositions
        todoId: root.todoId // qmllint disable type
    }

    Column {
        id: column

        width: root.width
        spacing: 12

        Rectangle {
            id: badge

            objectName: "breakButtonBadge"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 88
            height: 88
            radius: 44
            color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.12)

            SequentialAnimation on scale {
                loops: Animation.Infinite
                running: root.visible && WindowPresence.shown

                NumberAnimation { from: 1.0; to: 1.2; duration: 1000; easing.type: Easing.InOutSine }
                NumberAnimation { from: 1.2; to: 1.0; duration: 1000; easing.type: Easing.InOutSine }
            }

            // sparkles: one large four-pointed star and two small ones, in a 48 box
            Shape {
                anchors.centerIn: parent
                width: 48
                height: 48

                ShapePath {
                    fillColor: Theme.accent
                    strokeColor: "transparent"
                    PathSvg { path: "M20 10 Q22 22 34 24 Q22 26 20 38 Q18 26 6 24 Q18 22 20 10 Z" }
                }
                ShapePath {
                    fillColor: Theme.accent
                    strokeColor: "transparent"
                    PathSvg { path: "M36 4 Q37 10 43 11 Q37 12 36 18 Q35 12 29 11 Q35 10 36 4 Z" }
                }
                ShapePath {
                    fillColor: Theme.accent
                    strokeColor: "transparent"
                    PathSvg { path: "M36 30 Q37 35 42 36 Q37 37 36 42 Q35 37 30 36 Q35 35 36 30 Z" }
                }
            }
        }

        Item {
            width: 1
            height: 4
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "任务太难？"
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.bold: true
            color: Theme.mainText
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "让 AI 帮你拆解成简单的步骤"
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.secondaryText
        }

        // How finely to cut: "粗 / 标准 / 细", remembered for next time.
        Row {
            id: granularity

            objectName: "breakGranularity"
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 4
            spacing: 8

            Repeater {
                model: ["粗", "标准", "细"]

                delegate: NeoButton {
                    id: choice

                    required property int index
                    required property string modelData
                    readonly property bool chosen: logic.granularity === index

                    objectName: "granularity_" + index
                    width: 64
                    height: 34
                    radius: 17
                    padding: 0
                    shadow: !chosen
                    color: chosen ? Theme.accent : Theme.card
                    borderColor: chosen ? Theme.accent : Theme.border
                    textColor: chosen ? "white" : Theme.mainText
                    text: modelData
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.bold: chosen
                    tapAction: logic.decomposing ? null : function () { logic.granularity = choice.index; }
                }
            }
        }

        Item {
            width: 1
            height: 4
        }

        NeoButton {
            objectName: "breakButtonStart"
            width: parent.width
            height: 48
            radius: 14
            color: Theme.accent
            text: "生成执行步骤"
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.bold: true
            // No action while a decomposition runs: the kit dims the button and it takes no taps.
            tapAction: logic.decomposing ? null : function () { logic.press(); }
        }
    }
}
