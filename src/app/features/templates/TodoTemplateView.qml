pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// The template manager: templates as rows that move by their grip, "+" per row turning one into a
// task (a green tick once done in this visit), "全部添加" for the rest, and the sheet that adds or
// edits a template.
Item {
    id: view

    readonly property alias templateState: screenState

    objectName: "todoTemplateView"
    focus: true
    Keys.onEscapePressed: Navigator.pop()
    StackView.onActivated: forceActiveFocus()

    TodoTemplateState {
        id: screenState

        store: TodoController
        templateStore: TodoTemplateController
        onTemplateDialogRequested: editSheet.open()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    Item {
        id: appBar

        anchors.left: parent.left
        anchors.right: parent.right
        height: 64

        NeoIconButton {
            objectName: "todoTemplateViewBack"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow-back"
            color: "transparent"
            borderColor: "transparent"
            shadow: false
            tapAction: () => Navigator.pop()
        }

        Text {
            anchors.centerIn: parent
            text: "任务模板"
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.Bold
        }

        NeoIconButton {
            objectName: "templateAddButton"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            icon: "plus"
            tapAction: () => screenState.showTemplateDialog(-1)
        }
    }

    Column {
        objectName: "templateEmptyState"
        anchors.centerIn: parent
        spacing: 16
        visible: list.count === 0

        NeoIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "note-edit"
            size: 72
            color: "#CBD5E1"
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: "暂无任务模板\n点击右上角添加"
            lineHeight: 1.4
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
    }

    ListView {
        id: list

        objectName: "templateList"
        anchors.top: appBar.bottom
        anchors.bottom: addAll.top
        anchors.bottomMargin: 12
        width: Math.min(parent.width - 32, 640)
        anchors.horizontalCenter: parent.horizontalCenter
        topMargin: 4
        bottomMargin: 12
        spacing: 10
        clip: true
        visible: count > 0
        boundsBehavior: Flickable.StopAtBounds
        model: screenState.templates

        ScrollBar.vertical: ScrollBar {}

        displaced: Transition {
            NumberAnimation {
                properties: "y"
                duration: 200
                easing.type: Easing.OutCubic
            }
        }
        move: Transition {
            NumberAnimation {
                properties: "y"
                duration: 200
                easing.type: Easing.OutCubic
            }
        }

        delegate: TemplateRow {
            templateState: screenState
            added: screenState.addedFlags[index] === true
            onMenuRequested: position => {
                rowMenu.position = position;
                rowMenu.open();
            }
        }
    }

    NeoButton {
        id: addAll

        objectName: "templateAddAll"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: list.count > 0 ? 24 : -height
        visible: list.count > 0
        text: "全部添加"
        icon: "layers"
        horizontalPadding: 28
        color: Theme.accent
        borderColor: Theme.accent
        tapAction: () => screenState.startAddAllTemplates()
    }

    TemplateMenuDialog {
        id: rowMenu

        templateState: screenState
    }

    TemplateEditSheet {
        id: editSheet

        templateState: screenState
    }
}
