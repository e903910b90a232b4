import QtQuick
import QtTest
import Quendra
import QuendraTest
import "visual_tree.js" as VisualTree

TestCase {
    id: testCase

    property Item frame

    name: "TaskDialogs"
    // A TestCase is hidden by default; the controls under test must be visible to get input.
    visible: true
    when: windowShown
    width: 420
    height: 760

    Component {
        id: rootPage

        Item {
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
                rootComponent: rootPage
            }
            OverlayLayer {
                id: overlay
            }
        }
    }

    Component {
        id: cardComponent

        TodoListItem {
            width: 380
        }
    }

    function openLayer(objectName) {
        let layer = null;
        tryVerify(() => {
                layer = findChild(Navigator.overlayLayer, objectName);
                return layer !== null && layer.opened;
            }, 3000, objectName + " opens");
        return layer;
    }

    function layerGone(objectName) {
        tryVerify(() => findChild(Navigator.overlayLayer, objectName) === null, 3000, objectName + " is gone");
    }

    function initTestCase() {
        TestStores.install();
        TestStores.respond("PUT", "/FocusItem/4", 204);
        TestStores.respond("PUT", "/FocusItem/8", 204);
    }

    function init() {
        NoticeQueue.clear();
        TestStores.reset();
        TestStores.clearRequests();
        TestStores.setTodos(JSON.stringify([{
                        "id": 4,
                        "name": "📚 读书",
                        "status": 0,
                        "index": 2,
                        "level": 3,
                        "color": "4283535318",
                        "content": "第三章",
                        "createTime": "2024-04-30T01:30:00",
                        "subtasks": [{
                                "id": 1,
                                "content": "拿书",
                                "isComplete": true,
                                "subtasks": [{
                                        "content": "书架第二层",
                                        "isComplete": false,
                                        "subtasks": [{
                                                "isComplete": false
                                            }]
                                    }]
                            }, {
                                "id": 2,
                                "content": "读十页",
                                "isComplete": false
                            }]
                    }, {
                        "id": 8,
                        "name": "跑步",
                        "status": 1,
                        "completeTime": "2024-05-01T08:05:00.000"
                    }]));
        frame = createTemporaryObject(frameComponent, testCase);
        Navigator.attach(frame.stack, frame.overlay.overlayItem);
    }

    function cleanup() {
        while (Navigator.closeTopLayer()) {
        }
        Navigator.detach(frame.stack);
        NoticeQueue.clear();
    }

    function card(id, extra) {
        const props = Object.assign({
                "todo": TestStores.handle(id),
                "todoId": id,
                "name": id === 4 ? "📚 读书" : "跑步",
                "completed": id === 8,
                "status": id === 8 ? 1 : 0
            }, extra || {});
        return createTemporaryObject(cardComponent, testCase, props);
    }

    function test_menuEntriesFollowTheTasksState_data() {
        return [{
                "tag": "open now task",
                "id": 4,
                "reopen": false,
                "later": true
            }, {
                "tag": "completed task",
                "id": 8,
                "reopen": true,
                "later": false
            }];
    }

    function test_menuEntriesFollowTheTasksState(data) {
        const item = card(data.id);
        mouseClick(findChild(item, "todoMoreButton"));
        const menu = openLayer("todoMenu");
        compare(findChild(menu, "menuReopen").visible, data.reopen);
        compare(findChild(menu, "menuMoveLater").visible, data.later);
        verify(findChild(menu, "menuShowDetails").visible);
        verify(findChild(menu, "menuEdit").visible);
        verify(findChild(menu, "menuSaveTemplate").visible);
        verify(findChild(menu, "menuDelete").visible);
    }

    function test_reopeningWaitsThenRunsTheChangeCallback() {
        let called = 0;
        const item = card(8, {
                "changeCallback": () => called++
            });
        mouseClick(findChild(item, "todoMoreButton"));
        const menu = openLayer("todoMenu");
        mouseClick(findChild(menu, "menuReopen"));
        layerGone("todoMenu");
        tryVerify(() => called === 1, 3000, "the change callback ran after the store answered");
        tryVerify(() => TestStores.requestCount("PUT", "/FocusItem/8") === 1, 3000, "reopening sent");
        verify(JSON.parse(TestStores.lastBody("PUT", "/FocusItem/8")).completeTime === null);
    }

    function test_showDetailsKeepsTheMenuBeneathTheReadOnlyPage() {
        const item = card(4);
        mouseClick(findChild(item, "todoMoreButton"));
        let menu = openLayer("todoMenu");
        mouseClick(findChild(menu, "menuShowDetails"));
        compare(Navigator.depth, 2);
        const detail = Navigator.currentPage;
        compare(detail.objectName, "todoDetailPage");
        tryCompare(menu, "visible", false);
        compare(Navigator.layerCount, 0); // going back leaves the page first

        // Dates, level and notes as the page shows them.
        compare(findChild(detail, "detailTitle").text, "📚 读书");
        compare(findChild(findChild(detail, "createdBadge"), "badgeTime").text, "2024-04-30 09:30");
        verify(!findChild(detail, "completedBadge").visible);
        compare(findChild(detail, "levelText").text, "难度: 3");
        compare(findChild(detail, "notesText").text, "第三章");
        verify(Navigator.pop());
        tryCompare(menu, "opened", true);
        compare(findChild(Navigator.overlayLayer, "todoMenu"), menu);
        compare(Navigator.layerCount, 1);
    }

    function test_nestedStepsStartCollapsed() {
        const detail = Navigator.push("TodoDetailPage", {
                "todo": 4
            });
        tryCompare(frame.stack, "busy", false); // a page takes no input while it slides in
        const tree = findChild(detail, "stepTree");
        const texts = () => VisualTree.findItems(tree, "stepText").filter(t => VisualTree.shown(t)).map(t => t.text);
        const rowOf = text => VisualTree.findItems(tree, "stepText").find(t => t.text === text).parent;
        compare(texts(), ["拿书", "读十页"]);
        mouseClick(rowOf("拿书"));
        tryVerify(() => texts().length === 3, 2000, "the first level opens");
        compare(texts(), ["拿书", "书架第二层", "读十页"]); // the second level stays collapsed
        mouseClick(rowOf("书架第二层"));
        tryVerify(() => texts().length === 4, 2000, "the second level opens");
        compare(texts(), ["拿书", "书架第二层", "No content", "读十页"]);
        verify(!VisualTree.findItems(tree, "expandArrow").filter(a => VisualTree.shown(a)).some(a => a.parent === rowOf("读十页")));
    }

    function test_addSheetClosesWhileTheBackendCannotTakeTheTaskYet() {
        TestStores.respond("POST", "/FocusItem/list", 500);
        const sheet = AppActions.showAddTodoDialog();
        tryCompare(sheet, "opened", true);
        compare(sheet.dialogState.colorText, "4293037196");
        const field = findChild(sheet, "addTodoField");
        field.text = "跑步";
        compare(sheet.dialogState.text, "跑步");
        const before = TodoController.todos.count;
        mouseClick(findChild(sheet, "addTodoButton"));
        tryVerify(() => TestStores.requestCount("POST", "/FocusItem/list") === 1, 5000, "creation asked");
        layerGone("addTodoSheet"); // the task is kept and shows; it is sent again later
        compare(TodoController.todos.count, before + 1);
    }

    function test_addSheetWithAnEmptyFieldStaysOpen_data() {
        return [
            {
                "tag": "empty",
                "text": ""
            },
            {
                "tag": "blanks only",
                "text": "   \n "
            }
        ];
    }

    function test_addSheetWithAnEmptyFieldStaysOpen(data) {
        const sheet = AppActions.showAddTodoDialog();
        tryCompare(sheet, "opened", true);
        findChild(sheet, "addTodoField").text = data.text;
        const error = findChild(sheet, "addTodoFieldError");
        verify(!error.visible);
        mouseClick(findChild(sheet, "addTodoButton"));
        wait(50);
        verify(sheet.opened);
        compare(error.text, "请输入任务名称");
        verify(error.visible);
        compare(TestStores.requestCount("POST", "/FocusItem/list"), 0);
        sheet.close();
        layerGone("addTodoSheet");
    }

    function test_editSheetSavesTheLevelAndKeepsUntouchedSteps() {
        const sheet = AppActions.showEditTodoDialog(4);
        tryCompare(sheet, "opened", true);
        compare(findChild(sheet, "editTodoName").text, "📚 读书");
        compare(findChild(sheet, "editTodoSteps").text, "拿书\n读十页");
        compare(sheet.dialogState.level, 3);
        mouseClick(VisualTree.findItem(sheet.contentItem, "levelChip0"));
        compare(sheet.dialogState.level, 0);
        mouseClick(findChild(sheet, "editTodoSave"));
        tryVerify(() => TestStores.requestCount("PUT", "/FocusItem/4") === 1, 3000, "update sent");
        layerGone("editTodoSheet");
        const sent = JSON.parse(TestStores.lastBody("PUT", "/FocusItem/4"));
        compare(sent.level, 0);
        compare(sent.subtasks[0].id, 1);
        compare(sent.subtasks[0].subtasks[0].content, "书架第二层");
    }
}
