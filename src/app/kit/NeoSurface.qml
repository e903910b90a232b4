import QtQuick
import Quendra

// A soft box: background, 1-unit border, rounded corners, padding and, when on, the kit's
// two-layer shadow. Sized by its one child (like a Pane) unless given a size; children go inside
// the padding.
Item {
    id: control

    default property alias content: holder.data
    property color color: Theme.card
    property color borderColor: Theme.border
    property real radius: 16
    property bool shadow: true
    property var shadows: NeoShadows.regular()
    property real padding: 16
    property real horizontalPadding: padding
    property real verticalPadding: padding
    property real leftPadding: horizontalPadding
    property real rightPadding: horizontalPadding
    property real topPadding: verticalPadding
    property real bottomPadding: verticalPadding
    readonly property real availableWidth: Math.max(0, width - leftPadding - rightPadding)
    readonly property real availableHeight: Math.max(0, height - topPadding - bottomPadding)

    implicitWidth: holder.implicitWidth + leftPadding + rightPadding
    implicitHeight: holder.implicitHeight + topPadding + bottomPadding

    NeoShadow {
        objectName: "surfaceShadow"
        anchors.fill: parent
        radius: control.radius
        shadows: control.shadows
        visible: control.shadow
        opaqueBox: control.color.a >= 1
    }

    Rectangle {
        objectName: "surfaceBackground"
        anchors.fill: parent
        radius: control.radius
        color: control.color
        border.width: 1
        border.color: control.borderColor
    }

    Item {
        id: holder

        x: control.leftPadding
        y: control.topPadding
        width: control.availableWidth
        height: control.availableHeight
        implicitWidth: {
            let w = 0;
            for (let i = 0; i < children.length; ++i)
                if (children[i].visible)
                    w = Math.max(w, children[i].implicitWidth);
            return w;
        }
        implicitHeight: {
            let h = 0;
            for (let i = 0; i < children.length; ++i)
                if (children[i].visible)
                    h = Math.max(h, children[i].implicitHeight);
            return h;
        }
    }
}
