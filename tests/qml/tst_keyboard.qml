import QtQuick
import QtTest
import Quendra
import QuendraTest

// The home screen's keys: Ctrl+N, Ctrl+1…4, the task list's arrows and Enter, and Tab through
// the start page and the add-task sheet.
TestCase {
    id: testCase

    property Item frame

    name: "Keyboard"
    visible: true
    when: windowShown
    width: 420
    height: 820

    Component {
        id: homePage

        HomeView {
            objectName: "root"
        }
    }

    Component {
        id: frameComponent

        Item {
            anchors.fill: parent

            NavigationStack {
                id: stack

                objectName: "navigationStack"
                anchors.fill: parent
                rootComponent: homePage
                Component.onCompleted: Navigator.attach(stack, overlay.overlayItem)
            }
            OverlayLayer {
                id: overlay
            }
        }
    }

    function initTestCase() {
        TestStores.install();
    }

    function init() {
        TestStores.reset();
        TestStores.loadSnapshot(JSON.stringify([{
                        "id": 3,
                        "name": "📚 读书",
                        "status": 0,
                        "index": 2
                    }, {
                        "id": 4,
                        "name": "🏃 跑步",
                        "status": 1
                    }]));
    }

    function openHome() {
        frame = createTemporaryObject(frameComponent, testCase);
        tryVerify(() => Navigator.currentPage !== null && !findChild(frame, "navigationStack").busy);
        const home = Navigator.currentPage;
        waitForRendering(frame);
        return home;
    }

    function test_homeKeys() {
        const home = openHome();
        keyClick(Qt.Key_2, Qt.ControlModifier);
        tryCompare(home.viewState, "tabIndex", 1);
        keyClick(Qt.Key_Down);
        const list = home.pages.currentItem.item;
        tryCompare(list.taskState, "currentId", 3);
        keyClick(Qt.Key_Down);
        tryCompare(list.taskState, "currentId", 4);
        keyClick(Qt.Key_Return);
        tryVerify(() => Navigator.currentPage && Navigator.currentPage.objectName === "todoView", 3000, "Enter opens the row");
        Navigator.pop();
        tryVerify(() => Navigator.depth === 1 && !findChild(frame, "navigationStack").busy);

        keyClick(Qt.Key_N, Qt.ControlModifier);
        tryCompare(Navigator, "layerCount", 1, 3000, "Ctrl+N opens the add-task sheet");
        const sheet = findChild(frame.Window.window.contentItem, "addTodoSheet");
        keyClick(Qt.Key_Escape);
        tryCompare(Navigator, "layerCount", 0, 3000, "Esc closes the sheet");
        // A closing sheet holds the keys until it has slid away.
        tryVerify(() => !sheet || !sheet.visible);
        keyClick(Qt.Key_4, Qt.ControlModifier);
        tryCompare(home.viewState, "tabIndex", 3);
        keyClick(Qt.Key_1, Qt.ControlModifier);
        tryCompare(home.viewState, "tabIndex", 0);
    }

    function focused() {
        return frame.Window.window.activeFocusItem;
    }

    // Tab until the item has the focus, at most a whole lap of a screen.
    function tabTo(item) {
        for (let i = 0; i < 60 && !item.activeFocus; ++i)
            keyClick(Qt.Key_Tab);
        return item.activeFocus;
    }

    function test_tabLeavesTheAddFieldWithoutATab() {
        openHome();
        keyClick(Qt.Key_N, Qt.ControlModifier);
        tryCompare(Navigator, "layerCount", 1);
        const sheet = findChild(frame.Window.window.contentItem, "addTodoSheet");
        tryCompare(sheet, "opened", true);
        const field = findChild(sheet, "addTodoField");
        tryVerify(() => field.area.activeFocus);
        keyClick(Qt.Key_A);
        keyClick(Qt.Key_Tab);
        compare(field.text, "a");
        verify(findChild(sheet, "addTodoButton").activeFocus, "Tab moves on to the button, not " + focused());
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier);
        verify(field.area.activeFocus, "Shift+Tab comes back");
        keyClick(Qt.Key_Tab, Qt.ShiftModifier);
        verify(!field.area.activeFocus, "Shift+Tab from the field goes back");
        compare(field.text, "a");
        keyClick(Qt.Key_Escape);
        tryCompare(Navigator, "layerCount", 0);
        tryVerify(() => !sheet || !sheet.visible);
    }

    function test_tabReachesTheTipButton() {
        TestStores.loadSnapshot("[]", JSON.stringify([{
                        "content": "先做五分钟",
                        "confirmation": "好的"
                    }]));
        const home = openHome();
        tryVerify(() => findChild(home, "tipsViewAcknowledgeLabel") && findChild(home, "tipsViewAcknowledgeLabel").text === "好的");
        const ack = findChild(home, "tipsViewAcknowledge");
        verify(tabTo(ack), "Tab reaches 好的");
        compare(ack.Accessible.name, "好的");
        keyClick(Qt.Key_Space);
        tryCompare(findChild(home, "tipsView"), "height", 0);
    }

    function bubbleItems(home) {
        const field = findChild(home, "taskBubbles");
        const out = [];
        for (let i = 0; i < field.children.length; ++i) {
            if (field.children[i].objectName === "taskBubble" && field.children[i].task !== undefined)
                out.push(field.children[i]);
        }
        return out.sort((a, b) => a.taskIndex - b.taskIndex);
    }

    // The bubbles are one Tab stop; the arrows walk them and Enter opens the focused one.
    function test_bubblesAreOneTabStop() {
        const names = ["🧹 打扫", "📚 读书", "🏃 跑步"];
        TestStores.loadSnapshot(JSON.stringify(names.map((name, i) => ({
                                                                 "id": i + 1,
                                                                 "name": name,
                                                                 "status": 0,
                                                                 "index": i
                                                             }))));
        const home = openHome();
        const bubbles = bubbleItems(home);
        compare(bubbles.length, 3);
        verify(tabTo(bubbles[0]), "Tab reaches the first bubble");
        keyClick(Qt.Key_Tab);
        verify(bubbles.every(b => !b.activeFocus), "Tab leaves the bubbles, not to " + focused());
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier);
        verify(bubbles[0].activeFocus, "Shift+Tab comes back to the bubble");
        verify(findChild(bubbles[0], "focusRing").visible);
        keyClick(Qt.Key_Right);
        verify(bubbles[1].activeFocus, "Right moves to the next bubble");
        verify(findChild(bubbles[1], "focusRing").visible);
        verify(!findChild(bubbles[0], "focusRing").visible);
        keyClick(Qt.Key_Right);
        keyClick(Qt.Key_Right);
        verify(bubbles[2].activeFocus, "Right stops at the last bubble");
        keyClick(Qt.Key_Left);
        verify(bubbles[1].activeFocus);
        // Leaving and coming back lands on the bubble last focused.
        keyClick(Qt.Key_Tab);
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier);
        verify(bubbles[1].activeFocus);
        const id = bubbles[1].todoId;
        keyClick(Qt.Key_Return);
        tryVerify(() => Navigator.currentPage && Navigator.currentPage.objectName === "todoView", 3000, "Enter opens the bubble");
        compare(Navigator.currentPage.todoId, id);
        Navigator.pop();
        tryVerify(() => Navigator.depth === 1 && !findChild(frame, "navigationStack").busy);
    }
}
