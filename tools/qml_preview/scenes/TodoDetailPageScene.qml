import QtQuick
import Quendra

// The read-only page of a completed task with notes and nested sub-steps, every section opened.
Item {
    id: scene

    function expandAll(item) {
        if (item.hasChildren === true)
            item.expanded = true;
        for (let i = 0; i < item.children.length; ++i)
            expandAll(item.children[i]);
    }

    width: 420
    height: 900

    NavigationStack {
        id: stack

        anchors.fill: parent
        rootComponent: Component {
            TodoDetailPage {
                todo: 1
            }
        }
    }

    OverlayLayer {
        id: overlay
    }

    Component.onCompleted: Navigator.attach(stack, overlay.overlayItem)

    // Twice: a section's children only exist once it has opened.
    Timer {
        interval: 200
        repeat: true
        running: true
        triggeredOnStart: false
        onTriggered: scene.expandAll(scene)
    }
}
