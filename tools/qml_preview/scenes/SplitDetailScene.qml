import QtQuick
import Quendra

// The task detail screen with the third step's row menu open on "拆得更小".
TodoViewFrame {
    id: frame

    Timer {
        interval: 600
        running: true
        onTriggered: {
            const more = frame.findMore(frame.view);
            if (more)
                more.clicked(null);
        }
    }

    function findMore(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i];
            if (child.objectName === "stepMore" && child.parent.objectName === "stepRow_2")
                return child;
            const found = findMore(child);
            if (found)
                return found;
        }
        return null;
    }
}
