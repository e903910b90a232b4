import QtQuick
import QtTest
import Quendra
import QuendraTest
import "visual_tree.js" as VisualTree

TestCase {
    id: testCase

    property Item frame
    property Item page

    name: "TaskListPage"
    // A TestCase is hidden by default; the controls under test must be visible to get input.
    visible: true
    when: windowShown
    width: 420
    height: 760

    Component {
        id: pageComponent

        TaskListPage {
        }
    }

    Component {
        id: homeComponent

        HomeView {
            width: testCase.width
            height: testCase.height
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
                rootComponent: pageComponent
            }
            OverlayLayer {
                id: overlay
            }
        }
    }

    SignalSpy {
        id: flights

        target: HeroTransition
        signalName: "flightStarted"
    }

    function findItem(item, objectName) {
        return VisualTree.findItem(item, objectName);
    }

    function openLayer(objectName) {
        let layer = null;
        tryVerify(() => {
                layer = findChild(Navigator.overlayLayer, objectName);
                return layer !== null && layer.opened;
            }, 3000, objectName + " opens");
        return layer;
    }

    function show(todos) {
        TestStores.setTodos(JSON.stringify(todos));
        frame = createTemporaryObject(frameComponent, testCase);
        Navigator.attach(frame.stack, frame.overlay.overlayItem);
        page = Navigator.currentPage;
        waitForRendering(page);
    }

    function rowOf(id) {
        return findItem(page, "taskRow_" + id);
    }

    function sectionIds(listName) {
        const list = findItem(page, listName);
        // Rows that just arrived get their delegates on the next layout.
        list.forceLayout();
        const out = [];
        for (let i = 0; i < list.count; ++i) {
            const row = list.itemAtIndex(i);
            out.push(row ? row.todoId : null);
        }
        return out;
    }

    function initTestCase() {
        TestStores.install();
        TestStores.respond("PUT", "/FocusItem/updateindex", 204);
        TestStores.respond("POST", "/FocusItem/setfocus", 200);
        for (const id of [5, 6, 7, 9, 12, 17])
            TestStores.respond("PUT", "/FocusItem/" + id, 204);
    }

    function init() {
        NoticeQueue.clear();
        TestStores.clearRequests();
        flights.clear();
    }

    function cleanup() {
        Navigator.replaceAll(pageComponent, {});
        if (frame)
            Navigator.detach(frame.stack);
        NoticeQueue.clear();
    }

    function test_noTasksShowTheNowHeaderAndTheEmptyCard() {
        show([]);
        compare(findChild(findItem(page, "nowHeader"), "sectionCount").text, "0");
        verify(findItem(page, "emptyCard").visible);
        verify(!findItem(page, "laterSection").visible);
        verify(!findItem(page, "completedSection").visible);
    }

    function test_threeSectionsWithCountsAndTimes() {
        show([{
                    "id": 1,
                    "name": "📚 读书",
                    "status": 0,
                    "index": 1
                }, {
                    "id": 2,
                    "name": "跑步",
                    "status": 1
                }, {
                    "id": 3,
                    "name": "✍️ 写日记",
                    "status": 0,
                    "completeTime": "2024-05-01T08:05:00.000"
                }, {
                    "id": 4,
                    "name": "洗碗",
                    "status": 0,
                    "completeTime": "2024-05-01T21:40:00.000"
                }]);
        verify(!findItem(page, "emptyCard").visible);
        verify(findItem(page, "laterSection").visible);
        verify(findItem(page, "completedSection").visible);
        const completed = findItem(page, "completedRow");
        compare(findItem(completed, "completedRowContent").opacity, 0.7); // dimmed
        compare(completed.completeTimeText, "21:40"); // newest first
        compare(findItem(rowOf(1), "todoTitle").text, "读书");
        // A later task is grey; a completed one is struck through.
        compare(findItem(rowOf(2), "todoTitle").color, Theme.secondaryText);
        verify(findItem(completed, "todoTitle").font.strikeout);
    }

    function test_dragByTheHandleReordersAndSendsTheIndices() {
        show([{
                    "id": 17,
                    "name": "A",
                    "status": 0,
                    "index": 2
                }, {
                    "id": 9,
                    "name": "B",
                    "status": 0,
                    "index": 1
                }, {
                    "id": 12,
                    "name": "C",
                    "status": 0,
                    "index": 0
                }]);
        compare(sectionIds("nowList"), [17, 9, 12]);
        const handle = findItem(rowOf(17), "dragHandle");
        const rowHeight = rowOf(17).height + 8;
        // The handle moves with its row: the pointer's path is given in page coordinates.
        const start = handle.mapToItem(page, handle.width / 2, handle.height / 2);
        mousePress(page, start.x, start.y);
        for (let step = 1; step <= 12; ++step)
            mouseMove(page, start.x, start.y + step * rowHeight * 2.6 / 12, 10, Qt.LeftButton);
        verify(rowOf(17).dragging);
        compare(sectionIds("nowList"), [9, 12, 17]); // the rows made way while dragging
        compare(TestStores.requestCount("PUT", "/FocusItem/updateindex"), 0);
        mouseRelease(page, start.x, start.y + rowHeight * 2.6, Qt.LeftButton);
        verify(!rowOf(17).dragging);
        compare(sectionIds("nowList"), [9, 12, 17]);
        tryVerify(() => TestStores.requestCount("PUT", "/FocusItem/updateindex") === 1, 3000, "indices sent");
        compare(TestStores.lastBody("PUT", "/FocusItem/updateindex"), '{"17":0,"12":1,"9":2}');
    }

    function test_theGripDoesNotOpenTheTask() {
        show([{
                    "id": 9,
                    "name": "B",
                    "status": 0,
                    "index": 1
                }]);
        const handle = findItem(rowOf(9), "dragHandle");
        mouseClick(handle);
        compare(Navigator.depth, 1); // the grip does not open the task
    }

    function test_thousandsOfTasksMakeOnlyTheRowsInView() {
        const todos = [];
        for (let i = 0; i < 3000; ++i)
            todos.push({ "id": i + 1, "name": "任务" + i, "status": 0, "index": i });
        show(todos);
        const list = findItem(page, "nowList");
        compare(list.count, 3000);
        const rows = () => Array.from(list.contentItem.children).filter(c => c.objectName.startsWith("taskRow_")).length;
        verify(rows() < 100, "rows made: " + rows());
        const scroll = findItem(page, "taskListScroll");
        scroll.contentY = scroll.contentHeight - scroll.height;
        tryVerify(() => list.itemAtIndex(list.count - 1) !== null, 3000, "the last row is made once in view");
        verify(rows() < 100, "rows made: " + rows());
    }

    function test_theArrowKeysScrollToARowNotYetMade() {
        const todos = [];
        for (let i = 0; i < 300; ++i)
            todos.push({ "id": i + 1, "name": "任务" + i, "status": 0, "index": i });
        show(todos);
        const list = findItem(page, "nowList");
        const scroll = findItem(page, "taskListScroll");
        verify(list.itemAtIndex(list.count - 1) === null);
        page.moveCurrent(-1); // from no current row, Up starts at the bottom
        compare(page.taskState.currentId, 1);
        tryVerify(() => rowOf(1) !== null, 3000, "the bottom row is made");
        const top = rowOf(1).mapToItem(scroll, 0, 0).y;
        verify(top >= 0 && top + rowOf(1).height <= scroll.height, "in view: " + top);
        page.moveCurrent(-1);
        compare(page.taskState.currentId, 2);
        verify(rowOf(2).mapToItem(scroll, 0, 0).y >= 0);
    }

    function test_swipeLeftMovesBetweenNowAndLater() {
        show([{
                    "id": 5,
                    "name": "现在的事",
                    "status": 0,
                    "index": 1
                }, {
                    "id": 6,
                    "name": "以后的事",
                    "status": 1,
                    "index": 1
                }]);
        const row = rowOf(5);
        swipe(row, -0.8);
        tryVerify(() => sectionIds("laterList").indexOf(5) >= 0, 3000, "the now task went later");
        verify(findItem(page, "emptyCard").visible);
        tryVerify(() => TestStores.requestCount("PUT", "/FocusItem/5") === 1);
        compare(JSON.parse(TestStores.lastBody("PUT", "/FocusItem/5")).status, 1);
        wait(400); // the later rows slide into their new places first
        swipe(rowOf(6), -0.8);
        tryVerify(() => sectionIds("nowList").indexOf(6) >= 0, 3000, "the later task came back");
        tryVerify(() => TestStores.requestCount("PUT", "/FocusItem/6") === 1);
        compare(JSON.parse(TestStores.lastBody("PUT", "/FocusItem/6")).status, 0);
    }

    function test_swipeRightCompletes() {
        show([{
                    "id": 7,
                    "name": "完成它",
                    "status": 0,
                    "index": 1
                }]);
        swipe(rowOf(7), 0.8);
        tryVerify(() => findItem(page, "completedSection").visible, 3000, "the completed section appears");
        compare(findItem(page, "completedRow").todoId, 7);
        tryVerify(() => TestStores.requestCount("PUT", "/FocusItem/7") === 1);
        verify(JSON.parse(TestStores.lastBody("PUT", "/FocusItem/7")).completeTime !== null);
    }

    function test_aRowSwipeOnTheHomeScreenDoesNotTurnThePage() {
        TestStores.setTodos(JSON.stringify([{
                        "id": 7,
                        "name": "完成它",
                        "status": 0,
                        "index": 1
                    }]));
        frame = createTemporaryObject(frameComponent, testCase);
        Navigator.attach(frame.stack, frame.overlay.overlayItem);
        const home = createTemporaryObject(homeComponent, testCase);
        waitForRendering(home);
        mouseClick(findItem(home, "homeTab_tasks"));
        tryCompare(home.pages, "moving", false);
        const tab = home.pages.currentIndex;
        page = findItem(home.pages.itemAtIndex(tab), "taskListPage");
        verify(page);
        wait(300);
        // Left, the page the swipe would turn to is the start page: the row takes the swipe.
        swipe(rowOf(7), 0.8);
        tryVerify(() => findItem(page, "completedSection").visible, 3000, "the row was swiped");
        compare(home.pages.currentIndex, tab);
        // The add button sits clear of the floating tab bar.
        const add = findItem(page, "addTodoButton");
        const bar = findItem(home, "homeTabBar");
        verify(add.mapToItem(home, 0, add.height).y <= bar.mapToItem(home, 0, 0).y);
    }

    // A restart: the cached list shows, the fresh snapshot moves, adds and completes rows while
    // the list's page is not on screen; when it is opened every row is whole and in its place.
    function test_aFreshListAppliedWhileHiddenShowsEveryRow() {
        const task = (id, index, completed) => ({
                "id": id,
                "name": "任务" + id,
                "status": 0,
                "index": index,
                "completeTime": completed ? "2024-05-01T0" + (id % 9) + ":00:00" : null
            });
        TestStores.setTodos(JSON.stringify([task(1, 5), task(2, 4), task(3, 3), task(4, 2), task(5, 1, true)]));
        frame = createTemporaryObject(frameComponent, testCase);
        Navigator.attach(frame.stack, frame.overlay.overlayItem);
        const home = createTemporaryObject(homeComponent, testCase);
        waitForRendering(home);
        wait(500);
        // The fresh snapshot: new tasks on top, one completed; a second one re-sorts the section
        // while the new rows are still fading in.
        TestStores.setTodos(JSON.stringify([task(6, 0), task(9, 10), task(3, 8), task(1, 7), task(4, 6),
                    task(2, 1, true), task(5, 1, true), task(7, 0, true), task(8, 0, true)]));
        wait(40);
        TestStores.setTodos(JSON.stringify([task(6, 9), task(3, 8), task(1, 7), task(4, 6), task(2, 1, true),
                    task(5, 1, true), task(7, 0, true), task(8, 0, true)]));
        wait(1500);
        mouseClick(findItem(home, "homeTab_tasks"));
        tryCompare(home.pages, "moving", false);
        page = findItem(home.pages.itemAtIndex(home.pages.currentIndex), "taskListPage");
        wait(500);
        for (const listName of ["nowList", "completedList"]) {
            const list = findItem(page, listName);
            list.forceLayout();
            let lastY = -1;
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i);
                verify(row, listName + " row " + i + " exists");
                verify(row.visible, listName + " row " + i + " is visible");
                compare(row.opacity, 1, listName + " row " + i + " is opaque");
                if (listName === "completedList")
                    compare(findItem(row, "completedRowContent").opacity, 0.7, "a completed row is dimmed");
                verify(row.y > lastY, listName + " row " + i + " is below the one before");
                lastY = row.y;
            }
        }
        compare(sectionIds("nowList"), [6, 3, 1, 4]);
    }

    function test_tappingAnOpenCardFliesItsIconToTheDetailScreen() {
        show([{
                    "id": 12,
                    "name": "读书",
                    "status": 0,
                    "index": 1
                }, {
                    "id": 3,
                    "name": "洗碗",
                    "status": 0,
                    "completeTime": "2024-05-01T08:05:00.000"
                }]);
        mouseClick(findItem(page, "completedRow")); // a completed row does not react
        compare(Navigator.depth, 1);
        mouseClick(findItem(rowOf(12), "todoListItem"));
        compare(Navigator.depth, 2);
        const view = Navigator.currentPage;
        compare(view.objectName, "todoView");
        compare(view.todoId, 12);
        tryCompare(flights, "count", 1);
        compare(flights.signalArguments[0][0], "todo_focus_12");
        compare(flights.signalArguments[0][1], false);
        tryCompare(HeroTransition, "flightCount", 0, 2000);

        // Back: the dot flies home to the card.
        Navigator.pop();
        tryCompare(flights, "count", 2);
        compare(flights.signalArguments[1][1], true);
        tryCompare(HeroTransition, "flightCount", 0, 2000);
    }

    function test_theAddButtonOpensTheAddSheet() {
        show([]);
        mouseClick(findItem(page, "addTodoButton"));
        const sheet = openLayer("addTodoSheet");
        compare(sheet.title, "添加新任务");
        sheet.close();
        tryVerify(() => findChild(Navigator.overlayLayer, "addTodoSheet") === null, 3000, "the sheet is deleted once closed");
    }

    // Drags a row sideways by a share of its width (negative: to the left) with the mouse.
    function swipe(row, share) {
        const card = findItem(row, "todoListItem");
        const start = card.mapToItem(page, share < 0 ? card.width * 0.85 : card.width * 0.15, card.height / 2);
        const distance = row.width * share;
        mousePress(page, start.x, start.y);
        for (let step = 1; step <= 10; ++step)
            mouseMove(page, start.x + distance * step / 10, start.y, 10, Qt.LeftButton);
        mouseRelease(page, start.x + distance, start.y, Qt.LeftButton);
    }
}
