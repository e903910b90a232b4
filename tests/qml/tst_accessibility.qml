import QtQuick
import QtTest
import Quendra
import QuendraTest

// Every screen, walked item by item: each interactive control a screen reader can name, and
// each control that takes the keyboard reachable with Tab.
TestCase {
    id: testCase

    property Item frame

    name: "Accessibility"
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
            property alias stack: stack
            property alias overlay: overlay

            anchors.fill: parent

            NavigationStack {
                id: stack

                anchors.fill: parent
                rootComponent: homePage
            }
            OverlayLayer {
                id: overlay
            }
        }
    }

    function openFrame() {
        frame = createTemporaryObject(frameComponent, testCase);
        Navigator.attach(frame.stack, frame.overlay.overlayItem);
        tryVerify(() => Navigator.currentPage !== null && !frame.stack.busy);
        waitForRendering(frame);
    }

    function shown(item) {
        return item.visible && item.enabled && item.width > 0 && item.height > 0 && item.opacity > 0;
    }

    function describe(item) {
        let path = "";
        for (let p = item; p && path.length < 160; p = p.parent)
            path += (p.objectName !== "" ? p.objectName : String(p).split("(")[0]) + " < ";
        return path;
    }

    // What a user can act on: the kit's buttons, Quick Controls, and pointer areas with the hand
    // cursor (their item carries the name).
    function actionable(item) {
        if (item.tapAction !== undefined && item.interactive !== undefined)
            return item.interactive ? item : null;
        if (item.focusPolicy !== undefined && (item.checkable !== undefined || item.placeholderText !== undefined))
            return item;
        if (item.pressAndHoldInterval !== undefined && item.cursorShape === Qt.PointingHandCursor) {
            for (let p = item; p; p = p.parent) {
                if (p.activeFocusOnTab)
                    return p;
            }
            return named(item) ? item : item.parent;
        }
        return null;
    }

    function walk(item, visit) {
        if (!item || !shown(item))
            return;
        visit(item);
        const kids = item.children || [];
        let hasContent = false;
        for (let i = 0; i < kids.length; ++i) {
            hasContent = hasContent || kids[i] === item.contentItem;
            walk(kids[i], visit);
        }
        if (item.contentItem && !hasContent && item.contentItem.parent !== item)
            walk(item.contentItem, visit);
    }

    function named(item) {
        return item.Accessible.name !== undefined && String(item.Accessible.name).trim() !== "";
    }

    function audit(top, chainStart, what) {
        const unnamed = [];
        const focusable = [];
        walk(top, item => {
            const control = actionable(item);
            if (control && !named(control) && !named(item))
                unnamed.push(describe(item));
            if (item.activeFocusOnTab)
                focusable.push(item);
        });
        const reached = [];
        let next = chainStart.nextItemInFocusChain(true);
        for (let i = 0; next && i < 2000 && reached.indexOf(next) < 0; ++i) {
            reached.push(next);
            next = next.nextItemInFocusChain(true);
        }
        const unreachable = focusable.filter(item => reached.indexOf(item) < 0).map(describe);
        verify(unnamed.length === 0, what + ": no accessible name: " + JSON.stringify(unnamed));
        verify(unreachable.length === 0, what + ": not reachable by Tab: " + JSON.stringify(unreachable));
    }

    function tasks() {
        return JSON.stringify([{
                    "id": 3,
                    "name": "📚 读书",
                    "status": 0,
                    "level": 3,
                    "subtasks": [{
                            "id": 31,
                            "content": "📖 翻开书",
                            "isComplete": false
                        }, {
                            "id": 32,
                            "content": "📄 读一页",
                            "isComplete": false
                        }]
                }, {
                    "id": 4,
                    "name": "🏃 跑步",
                    "status": 1
                }, {
                    "id": 5,
                    "name": "🧺 洗衣服",
                    "status": 0,
                    "completeTime": "2025-01-02T10:00:00.000"
                }]);
    }

    function initTestCase() {
        TestStores.install();
    }

    function init() {
        TestStores.reset();
        TestStores.loadSnapshot(tasks());
        TestStores.setRewards(["奶茶", "电影"]);
    }

    function test_homeTabs_data() {
        return [{
                "tag": "start",
                "index": 0
            }, {
                "tag": "tasks",
                "index": 1
            }, {
                "tag": "rewards",
                "index": 2
            }, {
                "tag": "more",
                "index": 3
            }];
    }

    function test_homeTabs(data) {
        openFrame();
        const home = Navigator.currentPage;
        home.viewState.selectTab(data.index);
        tryCompare(home.pages, "moving", false);
        waitForRendering(home);
        audit(home.pages.currentItem, frame, "home tab " + data.tag);
        audit(findChild(home, "homeTabBar"), frame, "home tab bar");
    }

    function test_screens_data() {
        return [{
                "tag": "LoginView"
            }, {
                "tag": "RegisterView"
            }, {
                "tag": "TodoView",
                "props": {
                    "todoId": 3
                }
            }, {
                "tag": "FocusView",
                "props": {
                    "todoId": 3
                }
            }, {
                "tag": "TodoDetailPage",
                "props": {
                    "todo": 3
                }
            }, {
                "tag": "SettingView"
            }, {
                "tag": "TodoTemplateView"
            }, {
                "tag": "TipEditView"
            }, {
                "tag": "UserInfoView"
            }, {
                "tag": "Browser"
            }, {
                "tag": "RewardPoolTab"
            }, {
                "tag": "EmergencyStartView"
            }, {
                "tag": "BreathingPage"
            }];
    }

    function test_screens(data) {
        openFrame();
        const page = Navigator.push(data.tag, data.props || {});
        verify(page, data.tag + " opens");
        tryVerify(() => !frame.stack.busy, 3000, data.tag + " is in");
        waitForRendering(page);
        audit(page, page, data.tag);
    }

    function test_sheets_data() {
        return [{
                "tag": "AddTodoSheet"
            }, {
                "tag": "ShortcutsSheet"
            }];
    }

    function test_sheets(data) {
        openFrame();
        const sheet = Navigator.openPopup(data.tag);
        verify(sheet, data.tag + " opens");
        tryVerify(() => sheet.opened, 3000, data.tag + " is open");
        audit(sheet.contentItem, sheet.contentItem, data.tag);
        sheet.close();
        tryVerify(() => Navigator.layerCount === 0);
    }
}
