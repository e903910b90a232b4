import QtQuick
import Quendra

// PLACEHOLDER until the template screen arrives: a page with a back button. The add-task sheet's
// "从模板添加" opens it and fetches the tasks again once the user leaves it.
Item {
    objectName: "todoTemplateView"

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    NeoIconButton {
        objectName: "todoTemplateViewBack"
        x: 16
        y: 16
        icon: "arrow-back"
        shadow: false
        tapAction: () => Navigator.pop()
    }

    Text {
        anchors.centerIn: parent
        text: "任务模板（开发中）"
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 16
    }
}
