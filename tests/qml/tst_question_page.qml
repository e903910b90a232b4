import QtQuick
import QtTest
import Quendra
import QuendraTest
import "visual_tree.js" as VisualTree

TestCase {
    id: testCase

    property Item frame

    name: "QuestionPage"
    // A TestCase is hidden by default; the controls under test must be visible to get input.
    visible: true
    when: windowShown
    width: 420
    height: 820

    Component {
        id: frameComponent

        Item {
            property alias stack: stack
            property alias overlay: overlay

            anchors.fill: parent

            NavigationStack {
                id: stack

                anchors.fill: parent
                rootComponent: Component {
                    MenuView {}
                }
            }
            OverlayLayer {
                id: overlay
            }
        }
    }

    function findItem(item, objectName) {
        return VisualTree.findItem(item, objectName);
    }

    function settle() {
        tryVerify(() => !frame.stack.busy, 3000, "no transition runs");
    }

    // Opens the coach from its entry on the "more" page.
    function openCoach() {
        TestStores.setTodos(JSON.stringify([{
                        "id": 1,
                        "name": "📚 写论文",
                        "status": 0
                    }, {
                        "id": 2,
                        "name": "跑步",
                        "status": 1
                    }, {
                        "id": 3,
                        "name": "读书",
                        "status": 0
                    }, {
                        "id": 4,
                        "name": "done",
                        "completeTime": "2024-05-01T08:00:00"
                    }, {
                        "id": 5,
                        "name": "done too",
                        "completeTime": "2024-05-01T08:10:00"
                    }]));
        frame = createTemporaryObject(frameComponent, testCase);
        Navigator.attach(frame.stack, frame.overlay.overlayItem);
        settle();
        mouseClick(findItem(frame.stack.currentItem, "menuEntry_coach"));
        settle();
        const page = Navigator.currentPage;
        compare(page.objectName, "questionPage");
        return page;
    }

    function reveal(page) {
        for (let i = 0; i < 300 && page.pageState.optionsHidden; ++i)
            TestStores.advance(100);
        verify(!page.pageState.optionsHidden, "the options show");
        wait(0);
    }

    // Reveals the page's options and clicks the one at index.
    function take(page, index) {
        reveal(page);
        const option = findItem(page, "option_" + index);
        verify(option, "option " + index);
        mouseClick(option);
    }

    function toLagView(page) {
        take(page, 0);
        compare(page.pageState.pageName, "SelectView");
        reveal(page);
        findItem(page, "selectList").forceLayout();
        mouseClick(findItem(page, "selectRow_0"));
        compare(page.pageState.pageName, "ProcrastinationTypeView");
        take(page, 3);
        compare(page.pageState.pageName, "LagView");
    }

    function initTestCase() {
        TestStores.install();
        TestStores.respond("POST", "/FocusItem/setfocus", 200);
        TestStores.respond("POST", "/Reward/points", 200, "1300");
    }

    function init() {
        NoticeQueue.clear();
        TestStores.clearRequests();
    }

    function cleanup() {
        while (Navigator.closeTopLayer()) {
        }
        settle();
        Navigator.detach(frame.stack);
        NoticeQueue.clear();
    }

    function test_optionsShowOnlyOnceTheQuestionIsTypedAndASecondPassed() {
        const page = openCoach();
        const question = findItem(page, "typedText");
        const area = findItem(page, "optionArea");
        compare(page.pageState.questionText, "你有 3 个待办事项\n你拖延的任务在待办事项中吗？");
        TestStores.advance(1000);
        compare(question.text, "你有 3 个待办事项_");
        compare(area.opacity, 0);
        // 25 characters, 8 blinks and a second: nothing can be tapped before 4.3 s.
        TestStores.advance(3299);
        mouseClick(findItem(page, "option_0"));
        compare(page.pageState.pageName, "QuestionView");
        compare(area.opacity, 0);
        TestStores.advance(1);
        tryCompare(area, "opacity", 1, 1000);
        mouseClick(findItem(page, "option_0"));
        compare(page.pageState.pageName, "SelectView");
        // The new page starts hidden again, its rows untappable.
        const rows = findItem(page, "selectList");
        compare(rows.count, 3);
        rows.forceLayout();
        compare(findItem(page, "optionArea").opacity, 0);
        mouseClick(findItem(page, "selectRow_1"));
        compare(page.pageState.pageName, "SelectView");
    }

    function test_closingTheBreathingMidCycleGoesOnToThePromise() {
        const page = openCoach();
        toLagView(page);
        take(page, 0);
        settle();
        const breathing = Navigator.currentPage;
        compare(breathing.objectName, "breathingPage");
        TestStores.advance(6000);
        compare(findItem(breathing, "breathingStage").text, "屏息");
        compare(findItem(breathing, "breathingRemaining").text, "剩余时间: 3 秒");
        compare(findItem(breathing, "breathingCircle").width, 200);

        mouseClick(findItem(breathing, "breathingBack"));
        settle();
        compare(Navigator.currentPage, page);
        compare(page.pageState.pageName, "LagView2");
        compare(page.pageState.questionText, "不管怎样，先做两分钟的任务，只需两分钟");

        // The promise starts focus mode in the coach's place, with one focus and one reward.
        const depth = Navigator.depth;
        take(page, 0);
        settle();
        compare(Navigator.currentPage.objectName, "focusView");
        compare(Navigator.currentPage.todoId, 1);
        compare(Navigator.depth, depth);
        tryVerify(() => TestStores.requestCount("POST", "/Reward/points") === 1, 3000, "a reward");
        compare(TestStores.requestCount("POST", "/FocusItem/setfocus"), 1);
    }

    function test_theFinishedBreathingReturnsToo() {
        const page = openCoach();
        toLagView(page);
        take(page, 0);
        settle();
        const breathing = Navigator.currentPage;
        TestStores.advance(47000);
        verify(findItem(breathing, "breathingRunning").visible);
        verify(!findItem(breathing, "breathingFinished").visible);
        TestStores.advance(1000);
        verify(!findItem(breathing, "breathingRunning").visible);
        verify(findItem(breathing, "breathingFinished").visible);
        mouseClick(findItem(breathing, "breathingReturn"));
        settle();
        compare(Navigator.currentPage, page);
        compare(page.pageState.pageName, "LagView2");
    }

    function test_aFarewellButtonClosesTheCoach() {
        const page = openCoach();
        take(page, 2);
        compare(page.pageState.pageName, "ExitView");
        compare(page.pageState.questionText, "很高兴你没有拖延的烦恼，随时保持专注，你会越来越优秀！😄");
        compare(page.pageState.options, ["好的，再见👋"]);
        take(page, 0);
        settle();
        compare(Navigator.currentPage.objectName, "menuView");
    }
}
