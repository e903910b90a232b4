import QtQuick
import QtTest
import Quendra
import QuendraTest
import "visual_tree.js" as VisualTree

TestCase {
    id: testCase

    property Item frame

    name: "TodoView"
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

    function findItem(item, objectName) {
        return VisualTree.findItem(item, objectName);
    }

    function openView(todos) {
        TestStores.setTodos(JSON.stringify(todos));
        frame = createTemporaryObject(frameComponent, testCase);
        Navigator.attach(frame.stack, frame.overlay.overlayItem);
        const view = Navigator.push("TodoView", {
                "todoId": 3
            });
        tryVerify(() => !frame.stack.busy, 3000, "the screen is in");
        waitForRendering(view);
        return view;
    }

    function stepTexts(view) {
        const list = findItem(view, "todoViewSteps");
        const out = [];
        list.forceLayout();
        for (let i = 0; i < list.count; ++i)
            out.push(findItem(list.itemAtIndex(i), "stepText").text);
        return out;
    }

    function initTestCase() {
        // The AI set-up rewrites the installation settings: before the stores take the backend.
        TestAi.install();
        TestStores.install();
        TestStores.respond("PUT", "/FocusItem/3", 204);
        TestStores.respond("POST", "/FocusItem/setfocus", 200);
    }

    function init() {
        NoticeQueue.clear();
        TestStores.clearRequests();
    }

    function cleanup() {
        while (Navigator.closeTopLayer()) {
        }
        Navigator.detach(frame.stack);
        NoticeQueue.clear();
    }

    function test_aDecompositionStreamsInThenBecomesTheStepList() {
        const view = openView([{
                    "id": 3,
                    "name": "写周报",
                    "status": 0,
                    "color": "4283535318"
                }]);
        // No steps: the break-down button, no bar, no focus button, a secondary "直接完成".
        verify(findItem(view, "todoViewBreak").visible);
        verify(!findItem(view, "todoViewProgress").visible);
        verify(!findItem(view, "todoViewFocus").visible);
        verify(!findItem(view, "todoViewComplete").primary);

        TestAi.enqueueStream(["📝 打开文档\n", "📋 列出", "三件事\n", "✉️ 发给组长"], 150);
        mouseClick(findItem(view, "breakButtonStart"));
        const stream = findItem(view, "todoViewStreamText");
        tryVerify(() => findItem(view, "todoViewStream").visible, 3000, "the spinner shows");
        verify(!findItem(view, "todoViewBreak").visible);
        // The text grows as it arrives, before the answer is complete.
        tryVerify(() => stream.text.indexOf("打开文档") >= 0, 5000, "the first line arrives");
        verify(stream.text.indexOf("发给组长") < 0);
        tryVerify(() => stream.text.indexOf("发给组长") >= 0, 5000, "the last line arrives");

        tryVerify(() => findItem(view, "todoViewSteps").visible, 5000, "the step list replaces the stream");
        compare(stepTexts(view), ["📝 打开文档", "📋 列出三件事", "✉️ 发给组长"]);
        verify(findItem(view, "todoViewProgress").visible);
        verify(findItem(view, "todoViewFocus").visible);
        tryVerify(() => TestStores.requestCount("PUT", "/FocusItem/3") === 1, 3000, "the steps are saved");
        compare(TestAi.requestCount(), 1);
    }

    // The break-down belongs to the app, not to the screen: leaving mid-stream loses nothing,
    // and coming back shows the answer still growing.
    function test_leavingDuringABreakDownLosesNothing() {
        let view = openView([{
                    "id": 3,
                    "name": "写周报",
                    "status": 0
                }]);
        const asked = TestAi.requestCount();
        TestAi.enqueueStream(["📝 打开文档\n", "📋 列出", "三件事\n", "✉️ 发给组长"], 700);
        mouseClick(findItem(view, "breakButtonStart"));
        tryVerify(() => findItem(view, "todoViewStreamText").text.indexOf("打开文档") >= 0, 5000, "a line arrived");
        Navigator.pop();
        tryVerify(() => !frame.stack.busy && Navigator.depth === 1, 3000, "the screen is gone");
        verify(TodoController.isDecomposing);

        view = Navigator.push("TodoView", {
                "todoId": 3
            });
        tryVerify(() => !frame.stack.busy, 3000, "the screen is back");
        verify(findItem(view, "todoViewStream").visible);
        verify(findItem(view, "todoViewStreamText").text.indexOf("打开文档") >= 0);
        tryVerify(() => findItem(view, "todoViewStreamText").text.indexOf("发给组长") >= 0, 8000, "it keeps growing");
        tryVerify(() => findItem(view, "todoViewSteps").visible, 5000, "the answer became the steps");
        compare(stepTexts(view), ["📝 打开文档", "📋 列出三件事", "✉️ 发给组长"]);
        tryVerify(() => TestStores.requestCount("PUT", "/FocusItem/3") === 1, 3000, "the steps are saved");
        compare(TestAi.requestCount(), asked + 1);
    }

    // "取消" under a running break-down ends it at once: the panel is back and nothing is saved.
    function test_cancellingABreakDownSavesNothing() {
        const view = openView([{
                    "id": 3,
                    "name": "写周报",
                    "status": 0
                }]);
        TestAi.enqueueStream(["📝 打开文档\n", "📋 列出", "三件事\n", "✉️ 发给组长"], 700);
        mouseClick(findItem(view, "breakButtonStart"));
        tryVerify(() => findItem(view, "todoViewStream").visible, 3000, "the spinner shows");
        const cancel = findItem(view, "todoViewCancelBreakDown");
        verify(cancel.visible);
        compare(cancel.text, "取消");
        tryVerify(() => findItem(view, "todoViewStreamText").text.indexOf("打开文档") >= 0, 5000, "a line arrived");

        mouseClick(cancel);
        verify(!TodoController.isDecomposing);
        tryVerify(() => findItem(view, "todoViewBreak").visible, 3000, "the panel is back");
        verify(!findItem(view, "todoViewSteps").visible);
        compare(findItem(view, "todoViewStreamText").text, "");
        compare(TestStores.requestCount("PUT", "/FocusItem/3"), 0);
    }

    function test_tickingAndTheProgressBar() {
        const view = openView([{
                    "id": 3,
                    "name": "写周报",
                    "status": 0,
                    "subtasks": [{
                            "content": "a",
                            "isComplete": true
                        }, {
                            "content": "b",
                            "isComplete": true
                        }, {
                            "content": "c",
                            "isComplete": false
                        }]
                }]);
        const track = findItem(view, "todoViewProgress");
        const fill = findItem(view, "todoViewProgressFill");
        // Animates from 0 up to two thirds.
        tryVerify(() => Math.abs(fill.width - track.width * 2 / 3) < 0.5, 2000, "two thirds");
        verify(findItem(view, "todoViewFocus").visible);
        verify(!findItem(view, "todoViewComplete").primary);

        mouseClick(findItem(findItem(view, "todoViewSteps").itemAtIndex(2), "stepTick"));
        verify(!findItem(view, "todoViewFocus").visible);
        verify(findItem(view, "todoViewComplete").primary);
        tryVerify(() => Math.abs(fill.width - track.width) < 0.5, 2000, "full");
        tryVerify(() => TestStores.requestCount("POST", "/Reward/points") === 1, 3000, "the tick pays");
        const amount = Number(TestStores.lastBody("POST", "/Reward/points"));
        verify(amount >= 1 && amount <= 20, "between 1 and 20: " + amount);
    }

    function test_dragAStepByItsGripAndDeleteOne() {
        const view = openView([{
                    "id": 3,
                    "name": "写周报",
                    "status": 0,
                    "subtasks": [{
                            "content": "first",
                            "isComplete": false
                        }, {
                            "content": "second",
                            "isComplete": true
                        }, {
                            "content": "third",
                            "isComplete": false
                        }]
                }]);
        const list = findItem(view, "todoViewSteps");
        const row = list.itemAtIndex(0);
        const handle = findItem(row, "stepDragHandle");
        const start = handle.mapToItem(view, handle.width / 2, handle.height / 2);
        const step = row.height + list.spacing;
        mousePress(view, start.x, start.y);
        // At a hand's pace: the rows that make way slide for 180 ms.
        for (let i = 1; i <= 12; ++i)
            mouseMove(view, start.x, start.y + i * step * 2.4 / 12, 40, Qt.LeftButton);
        wait(250);
        mouseRelease(view, start.x, start.y + step * 2.4, Qt.LeftButton);
        compare(stepTexts(view), ["second", "third", "first"]);
        tryVerify(() => TestStores.requestCount("PUT", "/FocusItem/3") === 1, 3000, "saved once on the drop");
        compare(JSON.parse(TestStores.lastBody("PUT", "/FocusItem/3")).subtasks.map(s => s.content), ["second", "third", "first"]);

        tryCompare(list.itemAtIndex(2), "dragOffset", 0, 1000); // settled into its slot
        mouseClick(findItem(list.itemAtIndex(1), "stepDelete"));
        // The removed row's delegate lingers until the view has laid out again.
        tryVerify(() => list.itemAtIndex(1).index === 1);
        compare(stepTexts(view), ["second", "first"]);
        tryVerify(() => TestStores.requestCount("PUT", "/FocusItem/3") === 2, 3000, "saved again");
    }

    function test_theStepEditorKeepsTicksOfUnchangedLines() {
        const view = openView([{
                    "id": 3,
                    "name": "写周报",
                    "status": 0,
                    "subtasks": [{
                            "id": 11,
                            "content": "买菜",
                            "isComplete": true
                        }, {
                            "content": "做饭",
                            "isComplete": true
                        }]
                }]);
        mouseClick(findItem(view, "todoViewEditSteps"));
        let sheet = null;
        tryVerify(() => {
                sheet = findChild(Navigator.overlayLayer, "subtaskEditorSheet");
                return sheet !== null && sheet.opened;
            }, 3000, "the editor opens");
        const field = findItem(sheet.contentItem, "subtaskEditorField");
        compare(field.text, "买菜\n做饭");
        field.text = "  买菜  \n\n做晚饭\n   ";
        mouseClick(findItem(sheet.contentItem, "subtaskEditorSave"));
        tryVerify(() => findChild(Navigator.overlayLayer, "subtaskEditorSheet") === null, 3000, "the editor closes");
        compare(stepTexts(view), ["买菜", "做晚饭"]);
        tryVerify(() => TestStores.requestCount("PUT", "/FocusItem/3") === 1, 3000, "saved");
        const saved = JSON.parse(TestStores.lastBody("PUT", "/FocusItem/3")).subtasks;
        compare(saved.map(s => s.isComplete), [true, false]);
        verify(saved[0].id === undefined || saved[0].id === null);
    }

    function test_aStepTooLongIsSaidUnderTheFieldAndCannotBeSaved() {
        const view = openView([{
                    "id": 3,
                    "name": "写周报",
                    "status": 0,
                    "subtasks": [{
                            "content": "买菜",
                            "isComplete": false
                        }]
                }]);
        mouseClick(findItem(view, "todoViewEditSteps"));
        let sheet = null;
        tryVerify(() => {
                sheet = findChild(Navigator.overlayLayer, "subtaskEditorSheet");
                return sheet !== null && sheet.opened;
            }, 3000, "the editor opens");
        const field = findItem(sheet.contentItem, "subtaskEditorField");
        const error = findItem(sheet.contentItem, "subtaskEditorError");
        const save = findItem(sheet.contentItem, "subtaskEditorSave");
        verify(!error.visible);
        field.text = "买菜\n" + "长".repeat(1000);
        verify(!error.visible, "quiet up to the cap");
        field.text += "长";
        verify(error.visible);
        compare(error.text, "步骤太长（最多 1000 字）");
        compare(error.color, Theme.error);
        verify(!save.interactive);
        mouseClick(save);
        wait(50);
        verify(sheet.opened, "the sheet stays");
        compare(TestStores.requestCount("PUT", "/FocusItem/3"), 0);
        field.text = field.text.slice(0, -1);
        verify(!error.visible);
        mouseClick(save);
        tryVerify(() => findChild(Navigator.overlayLayer, "subtaskEditorSheet") === null, 3000, "the editor closes");
        tryVerify(() => TestStores.requestCount("PUT", "/FocusItem/3") === 1, 3000, "saved");
    }

    function test_aVanishedTaskLeavesAWayBack() {
        const view = openView([{
                    "id": 3,
                    "name": "写周报",
                    "status": 0
                }]);
        verify(findItem(view, "todoViewContent").visible);
        TestStores.setTodos("[]");
        verify(!findItem(view, "todoViewContent").visible);
        const back = findItem(view, "todoViewEmptyBack");
        verify(back.visible);
        compare(Navigator.depth, 2);
        keyClick(Qt.Key_Escape);
        tryCompare(Navigator, "depth", 1);
    }

    function test_pencilOpensTheEditSheetForTheTask() {
        const view = openView([{
                    "id": 3,
                    "name": "写周报",
                    "status": 0,
                    "level": 4
                }]);
        mouseClick(findItem(view, "todoViewEdit"));
        let sheet = null;
        tryVerify(() => {
                sheet = findChild(Navigator.overlayLayer, "editTodoSheet");
                return sheet !== null && sheet.opened;
            }, 3000, "the edit sheet opens");
        compare(sheet.dialogState.name, "写周报");
        compare(sheet.dialogState.level, 4);
    }
}
