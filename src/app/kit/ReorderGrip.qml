import QtQuick
import Quendra

// The grip a list row is dragged by. While it is held the row follows the pointer and the rows it
// passes make way (moveRequested for each slot reached); dropped follows once if the order changed.
// The row draws itself dragOffset away from its slot and stays above its neighbours while pressed.
MouseArea {
    id: grip

    /// The list's delegate that moves with the grip.
    required property Item rowItem
    /// The row's index in its list.
    required property int rowIndex
    property int iconSize: 20
    /// Keeps the drop place within the rows: the empty space under the last one is no drop place.
    property bool withinRows: false
    /// How far the row is drawn away from its slot while dragged (the slot moves as rows pass).
    property real dragOffset: 0

    property real _startY: 0
    property real _startSceneY: 0
    property real _dragY: 0
    property int _pressIndex: -1

    /// The dragged row has reached the slot of another: the list is to move it there.
    signal moveRequested(int from, int to)
    /// Released in another slot than the one it was picked up from: the new order is to be saved.
    signal dropped

    function _sceneY(mouse) {
        return grip.mapToItem(null, mouse.x, mouse.y).y;
    }

    function _follow(mouse) {
        const view = rowItem.ListView.view;
        _dragY = _sceneY(mouse) - _startSceneY;
        dragOffset = _startY + _dragY - rowItem.y;
        let bottom = view.contentHeight - 1;
        if (withinRows) {
            const last = view.itemAtIndex(view.count - 1);
            bottom = last ? last.y + last.height - 1 : 0;
        }
        const centre = Math.max(0, Math.min(bottom, _startY + _dragY + rowItem.height / 2));
        const target = view.indexAt(rowItem.width / 2, centre);
        if (target >= 0 && target !== rowIndex)
            moveRequested(rowIndex, target);
    }

    function _drop() {
        if (_pressIndex >= 0 && rowIndex !== _pressIndex)
            dropped();
        _pressIndex = -1;
        settle.start();
    }

    preventStealing: true
    cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
    onPressed: mouse => {
        settle.stop();
        _pressIndex = rowIndex;
        _startY = rowItem.y;
        _startSceneY = _sceneY(mouse);
        _dragY = 0;
    }
    onPositionChanged: mouse => _follow(mouse)
    onReleased: _drop()
    onCanceled: _drop()

    // The slot moves as rows pass; the row stays under the pointer.
    Connections {
        function onYChanged() {
            if (grip.pressed)
                grip.dragOffset = grip._startY + grip._dragY - grip.rowItem.y;
        }

        target: grip.rowItem
    }

    // Back into its slot after the drop.
    NumberAnimation {
        id: settle

        target: grip
        property: "dragOffset"
        to: 0
        duration: 180
        easing.type: Easing.OutCubic
    }

    NeoIcon {
        anchors.centerIn: parent
        name: "drag-handle"
        size: grip.iconSize
        color: grip.pressed ? Theme.mainText : "#94A3B8"
    }
}
