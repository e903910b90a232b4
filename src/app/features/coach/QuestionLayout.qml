import QtQuick
import QtQuick.Controls
import Quendra

// The common question layout: the question typed out at the top, and under it the option area,
// whose children sit at its bottom. The area is invisible and takes no taps while the page's
// options are hidden, and fades in over 300 ms when they show. A question too long for the space
// the options leave scrolls, following the typing.
Item {
    id: layout

    property BasePageState pageState
    /// The option area's content; anchor it to the bottom (or fill the area).
    default property alias optionArea: area.data
    /// What the option area's content needs; the question gives way to it.
    readonly property real optionsHeight: {
        let h = 0;
        for (let i = 0; i < area.children.length; ++i)
            h = Math.max(h, area.children[i].implicitHeight);
        return h;
    }

    Flickable {
        id: questionScroll

        objectName: "questionScroll"
        width: parent.width
        height: Math.min(question.implicitHeight, Math.max(0, layout.height - layout.optionsHeight - area.anchors.topMargin))
        contentWidth: width
        contentHeight: question.implicitHeight
        clip: true
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {
            policy: questionScroll.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        AnimateText {
            id: question

            objectName: "questionText"
            width: questionScroll.width - (questionScroll.interactive ? 12 : 0)
            timeline: layout.pageState ? layout.pageState.typing : null
            // Keeps the line being typed in view, unless the reader holds the text.
            onTypedHeightChanged: if (!questionScroll.dragging && !questionScroll.flicking)
                questionScroll.contentY = Math.max(0, typedHeight - questionScroll.height)
        }
    }

    Item {
        id: area

        readonly property bool shown: layout.pageState !== null && !layout.pageState.optionsHidden

        objectName: "optionArea"
        anchors.top: questionScroll.bottom
        anchors.topMargin: 24
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        opacity: 0
        enabled: shown
        // Hiding is immediate; only showing fades.
        onShownChanged: {
            fadeIn.stop();
            if (shown)
                fadeIn.start();
            else
                opacity = 0;
        }
        Component.onCompleted: opacity = shown ? 1 : 0

        NumberAnimation {
            id: fadeIn

            target: area
            property: "opacity"
            to: 1
            duration: 300
        }
    }
}
