pragma ComponentBehavior: Bound
import QtQuick
import Quendra

// A horizontally scrolling row of colour swatches. A swatch is selected when `selectedColorText`
// equals its colour's decimal ARGB text; tapping one reports its colour through `colorPicked`
// (store NeoColors.colorText(colour) and hand it back to redraw).
ListView {
    id: control

    property var colors: NeoColors.palette
    property string selectedColorText
    property real swatchSize: 28
    property real selectedSwatchSize: 34
    property real swatchRadius: 10
    /// What assistive technology reads for each colour of the palette, in its order.
    readonly property var colorNames: ["灰色", "红色", "蓝色", "绿色", "黄色", "紫色", "橙色", "青色", "粉色", "青绿色"]
    /// Index of the selected swatch, -1 when the text matches none.
    readonly property int selectedIndex: {
        for (let i = 0; i < colors.length; ++i)
            if (NeoColors.colorText(colors[i]) === selectedColorText)
                return i;
        return -1;
    }

    signal colorPicked(color colour, string colorText)

    orientation: ListView.Horizontal
    spacing: 10
    clip: true
    // Room for the selected swatch's shadow inside the clip.
    leftMargin: 8
    rightMargin: 8
    implicitHeight: selectedSwatchSize + 24
    implicitWidth: contentWidth + leftMargin + rightMargin
    boundsBehavior: Flickable.StopAtBounds
    model: colors

    delegate: Item {
        id: slot

        required property var modelData
        required property int index
        readonly property bool selected: index === control.selectedIndex
        readonly property color swatchColor: modelData

        function pick() {
            HapticFeedback.tap();
            control.colorPicked(slot.swatchColor, NeoColors.colorText(slot.swatchColor));
        }

        objectName: "swatch" + index
        width: swatch.width
        height: ListView.view.height
        activeFocusOnTab: true
        Keys.onSpacePressed: pick()
        Keys.onReturnPressed: pick()
        Keys.onEnterPressed: pick()
        Accessible.role: Accessible.RadioButton
        Accessible.name: control.colorNames[index] || ("颜色 " + (index + 1))
        Accessible.checkable: true
        Accessible.checked: selected
        Accessible.onPressAction: pick()

        NeoShadow {
            anchors.fill: swatch
            radius: control.swatchRadius
            visible: slot.selected
            opaqueBox: slot.swatchColor.a >= 1
        }

        Rectangle {
            id: swatch

            anchors.centerIn: parent
            width: slot.selected ? control.selectedSwatchSize : control.swatchSize
            height: width
            radius: control.swatchRadius
            color: slot.swatchColor
            border.width: 1
            border.color: slot.selected ? Theme.mainText : Theme.border

            Behavior on width {
                NumberAnimation {
                    duration: Theme.swatchMs
                    easing.type: Easing.OutCubic
                }
            }

            NeoIcon {
                anchors.centerIn: parent
                name: "check"
                size: 16
                color: NeoColors.contentColorOn(slot.swatchColor)
                visible: slot.selected
            }
        }

        MouseArea {
            anchors.fill: swatch
            cursorShape: Qt.PointingHandCursor
            onClicked: slot.pick()
        }

        NeoFocusRing {
            anchors.fill: swatch
            controlRadius: control.swatchRadius
            shown: slot.activeFocus
        }
    }
}
