import QtQuick
import QtTest
import Quendra

TestCase {
    id: testCase

    property Item frame

    name: "Navigator"
    // A TestCase is hidden by default; the controls under test must be visible to get input.
    visible: true
    when: windowShown
    width: 400
    height: 600

    Component {
        id: rootPage

        Item {
            objectName: "root"
        }
    }

    Component {
        id: page

        Item {
            property string label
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
                rootComponent: rootPage
            }
            OverlayLayer {
                id: overlay
            }
        }
    }

    Component {
        id: dialogComponent

        NeoDialog {
            title: "对话框"
        }
    }

    Component {
        id: sheetComponent

        NeoSheet {
            title: "底部弹层"
        }
    }

    function init() {
        NoticeQueue.clear();
        frame = createTemporaryObject(frameComponent, testCase);
        Navigator.attach(frame.stack, frame.overlay.overlayItem);
    }

    function cleanup() {
        Navigator.detach(frame.stack);
        NoticeQueue.clear();
    }

    function test_pushAndPopNeverPopTheRoot() {
        compare(Navigator.depth, 1);
        const a = Navigator.push(page, {
                "label": "a"
            });
        compare(a.label, "a");
        compare(Navigator.depth, 2);
        compare(Navigator.currentPage, a);
        verify(Navigator.pop());
        compare(Navigator.depth, 1);
        verify(!Navigator.pop());
        compare(Navigator.depth, 1);
        compare(Navigator.currentPage.objectName, "root");
    }

    function test_replaceSwapsTheTopPageButNeverTheRoot() {
        Navigator.replace(page, {
                "label": "first"
            });
        compare(Navigator.depth, 2); // on the root it pushes
        const b = Navigator.replace(page, {
                "label": "second"
            });
        compare(Navigator.depth, 2);
        compare(Navigator.currentPage, b);
        compare(frame.stack.get(0).objectName, "root");
    }

    function test_replaceAllMakesANewRoot() {
        Navigator.push(page, {});
        Navigator.push(page, {});
        const only = Navigator.replaceAll(page, {
                "label": "only"
            });
        compare(Navigator.depth, 1);
        compare(Navigator.currentPage, only);
        verify(!Navigator.pop());
    }

    function test_replaceAllWithLoginRebuildsTheGate() {
        const oldRoot = Navigator.currentPage;
        Navigator.push(page, {});
        const dialog = createTemporaryObject(dialogComponent, testCase);
        dialog.open();
        tryCompare(dialog, "opened", true);
        Navigator.replaceAllWithLogin();
        compare(Navigator.depth, 1);
        compare(Navigator.currentPage.objectName, "root");
        verify(Navigator.currentPage !== oldRoot);
        tryCompare(dialog, "visible", false);
        compare(Navigator.layerCount, 0);
    }

    function test_goingBackDismissesAShowingNoticeInstead() {
        Navigator.push(page, {});
        NoticeQueue.showNeoSnack("提示", "内容", false, false);
        verify(NoticeQueue.showing);
        verify(Navigator.pop());
        compare(Navigator.depth, 2);
        compare(NoticeQueue.phase, NoticeQueue.Phase.leaving);
        verify(Navigator.pop());
        compare(Navigator.depth, 1);
    }

    function test_goingBackClosesTheTopLayerFirst() {
        Navigator.push(page, {});
        const dialog = createTemporaryObject(dialogComponent, testCase);
        const sheet = createTemporaryObject(sheetComponent, testCase);
        dialog.open();
        sheet.open();
        tryCompare(sheet, "opened", true);
        compare(Navigator.layerCount, 2);
        verify(Navigator.pop());
        tryCompare(sheet, "visible", false);
        verify(dialog.visible);
        verify(Navigator.pop());
        tryCompare(dialog, "visible", false);
        compare(Navigator.depth, 2);
        verify(Navigator.pop());
        compare(Navigator.depth, 1);
    }

    function test_aLayerClosedByItselfIsForgotten() {
        const dialog = createTemporaryObject(dialogComponent, testCase);
        dialog.open();
        compare(Navigator.layerCount, 1);
        dialog.close();
        compare(Navigator.layerCount, 0);
        verify(!Navigator.pop());
    }

    function test_pagesByViewName() {
        compare(Navigator.viewUrl("TodoView").toString(), "qrc:/qt/qml/Quendra/features/detail/TodoView.qml");
        const login = Navigator.push("LoginView", {});
        compare(login.objectName, "loginView");
    }
}
