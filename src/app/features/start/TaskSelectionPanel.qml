pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// The one-tap start's choice: up to three drawn tasks, a redraw button while there is anything
// to draw from, and a line to type a new task into.
Item {
    id: panel

    /// The drawn tasks' cards ({key, name, content, color}).
    property var options: []
    property int drawCount: 0
    /// function(position) run when a card is tapped.
    property var selectAction: null
    /// function(name) run with a submitted, trimmed name.
    property var createAction: null
    /// function() making a new draw; null when there is nothing to draw from.
    property var redrawAction: null
    readonly property alias input: nameInput

    /// Hands a typed name over and clears the line; a blank line stays as it is.
    function _submitCreate() {
        const name = nameInput.text.trim();
        if (name === "")
            return;
        HapticFeedback.tap();
        panel.createAction(name); // qmllint disable type
        nameInput.text = "";
    }

    implicitHeight: column.implicitHeight

    Column {
        id: column

        width: parent.width
        spacing: 12

        Text {
            objectName: "selectionHeading"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "选择目标"
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 26
            font.weight: Font.Bold
        }

        Text {
            objectName: "selectionHint"
            anchors.horizontalCenter: parent.horizontalCenter
            text: panel.options.length > 0 ? "三选一，或新建任务" : "没有任务，先建一个"
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }

        Item {
            width: 1
            height: 8
        }

        Column {
            objectName: "optionCards"
            width: parent.width
            spacing: 12

            Repeater {
                model: panel.options

                delegate: TaskOptionCard {
                    required property var modelData
                    required property int index

                    objectName: "taskOption" + index
                    width: parent.width
                    option: modelData
                    position: index
                    tapAction: () => panel.selectAction(index) // qmllint disable type
                }
            }
        }

        NeoIconButton {
            objectName: "redrawButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: typeof panel.redrawAction === "function"
            width: 48
            height: 48
            radius: 24
            icon: "refresh"
            accessibleName: "换一批"
            iconSize: 22
            iconColor: Theme.accent
            tapAction: panel.redrawAction
        }

        Item {
            width: 1
            height: 4
        }

        Item {
            id: createLine

            width: parent.width
            height: 48

            TextField {
                id: nameInput

                objectName: "newTaskInput"
                anchors.left: parent.left
                anchors.right: submitButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 4
                rightPadding: 4
                placeholderText: "输入新任务"
                placeholderTextColor: Theme.withAlpha(Theme.secondaryText, 0.8)
                color: Theme.mainText
                selectionColor: Theme.withAlpha(Theme.accent, 0.35)
                selectedTextColor: Theme.mainText
                font.family: Theme.fontFamily
                font.pixelSize: 16
                background: null
                onAccepted: panel._submitCreate()
            }

            Item {
                id: submitButton

                objectName: "newTaskSubmit"
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: "添加并开始"
                Accessible.onPressAction: panel._submitCreate()
                Keys.onSpacePressed: panel._submitCreate()
                Keys.onReturnPressed: panel._submitCreate()
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40

                NeoIcon {
                    anchors.centerIn: parent
                    name: "arrow-forward"
                    size: 22
                    color: nameInput.text.trim() !== "" ? Theme.accent : Theme.secondaryText
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: panel._submitCreate()
                }
            }

            Rectangle {
                objectName: "newTaskUnderline"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: nameInput.activeFocus ? 2 : 1
                color: nameInput.activeFocus ? Theme.accent : Theme.border
            }
        }
    }
}
