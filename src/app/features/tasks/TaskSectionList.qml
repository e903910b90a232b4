pragma ComponentBehavior: Bound
import QtQuick
import Quendra

// A section's rows. The list is a window onto the part of the page in view that slides as
// the page scrolls, so only the rows on screen have items: a list of ten thousand tasks
// opens as fast as one of ten.
Item {
    id: holder

    /// The page's scrolling area this list is a window onto.
    required property Flickable pageScroll
    property string listName
    property int section
    property TaskListState sectionState
    property alias model: list.model
    readonly property alias count: list.count
    /// This item's top in the page's scrolled content.
    property real topInPage: 0
    property alias rowSpacing: list.spacing
    readonly property alias view: list
    /// The row of a task; the now and later lists' draggable row unless given.
    property Component rowDelegate: taskRow

    /// Where the row at index lies in the page's scrolled content ({ top, bottom }), making it
    /// first if it is outside the window; null for no such row.
    function rowSpan(index) {
        if (index < 0 || index >= list.count)
            return null;
        let row = list.itemAtIndex(index);
        if (!row) {
            list.positionViewAtIndex(index, ListView.Contain);
            row = list.itemAtIndex(index);
        }
        const span = row ? {
            "top": topInPage + row.y - list.originY,
            "bottom": topInPage + row.y - list.originY + row.height
        } : null;
        // Back to the part of the page in view.
        list.follow();
        return span;
    }

    width: parent ? parent.width : 0
    height: list.contentHeight

    Component {
        id: taskRow

        TaskRow {
            section: holder.section
            listState: holder.sectionState
            dragShadows: holder.section === TaskListState.Now ? [{
                    "color": "#1F000000",
                    "offsetX": 0,
                    "offsetY": 0,
                    "blur": 10,
                    "spread": 0
                }] : NeoShadows.elevation(6)
        }
    }

    ListView {
        id: list

        readonly property real windowTop: Math.max(0, Math.min(holder.height - height, holder.pageScroll.contentY - holder.topInPage))

        function follow() {
            contentY = originY + windowTop;
        }

        objectName: holder.listName
        y: windowTop
        width: parent.width
        // Never empty: a list without height lays out no row and would never learn its size.
        height: Math.max(1, Math.min(holder.height, holder.pageScroll.height))
        // Rows just outside the window stay made, so a row pushed down by an insertion is
        // not remade mid-move.
        displayMarginBeginning: 200
        displayMarginEnd: 200
        currentIndex: -1
        interactive: false
        spacing: 8
        onWindowTopChanged: follow()
        onOriginYChanged: follow()
        onHeightChanged: follow()
        // The rows above and below slide aside while a row is dragged or a section re-sorts.
        // A row displaced or moved while it was still fading in (a snapshot that re-sorts a
        // section right after adding to it) would keep the opacity its interrupted fade had
        // reached: these transitions finish the fade.
        displaced: Transition {
            NumberAnimation {
                properties: "y"
                duration: 200
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                property: "opacity"
                to: 1
                duration: 200
            }
        }
        move: Transition {
            NumberAnimation {
                properties: "y"
                duration: 200
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                property: "opacity"
                to: 1
                duration: 200
            }
        }
        remove: Transition {
            NumberAnimation {
                property: "opacity"
                to: 0
                duration: 150
            }
        }
        add: Transition {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: 200
            }
        }

        delegate: holder.rowDelegate
    }
}
