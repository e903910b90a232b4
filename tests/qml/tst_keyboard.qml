import QtQuick
import QtTest
import Quendra
import QuendraTest

// The home screen's keys: Ctrl+N, Ctrl+1…4, the task list's arrows and Enter.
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
}
