import QtQuick
import QtTest
import Quendra
import QuendraTest

TestCase {
    id: testCase

    name: "HomeView"
    // A TestCase is hidden by default; the controls under test must be visible to get input.
    visible: true
    when: windowShown
    width: 420
    height: 820

    Component {
        id: homeComponent

        HomeView {
            width: testCase.width
            height: testCase.height
        }
    }

    Component {
        id: bubbleComponent

        TaskBubble {
        }
    }

    SignalSpy {
        id: hapticSpy

        target: HapticFeedback
        signalName: "requested"
    }

    function openHome() {
        const home = createTemporaryObject(homeComponent, testCase);
        verify(home);
        waitForRendering(home);
        return home;
    }

    // The page the user sees: the current one, scrolled fully into view.
    function visiblePageKey(home) {
        const pages = home.pages;
        tryCompare(pages, "moving", false);
        tryVerify(() => Math.abs(pages.contentX - pages.currentIndex * pages.width - pages.originX) < 1);
        return pages.itemAtIndex(pages.currentIndex).modelData.key;
    }

    function initTestCase() {
        TestStores.install();
    }

    function init() {
        TestStores.reset();
        hapticSpy.clear();
    }

    function test_swipingWithTheMouseMovesToTheNextPage() {
        const home = openHome();
        compare(home.pages.currentIndex, 0);
        mouseDrag(home.pages, 380, 400, -300, 0, Qt.LeftButton, Qt.NoModifier, 20);
        tryCompare(home.pages, "currentIndex", 1);
        compare(visiblePageKey(home), "tasks");
        tryCompare(TodoController, "currentTabIndex", 1);
        // and back
        mouseDrag(home.pages, 40, 400, 300, 0, Qt.LeftButton, Qt.NoModifier, 20);
        tryCompare(home.pages, "currentIndex", 0);
        tryCompare(TodoController, "currentTabIndex", 0);
    }

    function test_tappingATabShowsItsPage() {
        const home = openHome();
        mouseClick(findChild(home, "homeTab_more"));
        compare(TodoController.currentTabIndex, 3);
        compare(visiblePageKey(home), "more");
        compare(findChild(home, "homeTabBar").currentIndex, 3);
    }

    function test_aRightClickOnAPageLeavesTheTabsWorking_data() {
        return [
            {
                "tag": "rewards, then a click on 更多",
                "from": "homeTab_rewards",
                "key": "",
                "to": "more"
            },
            {
                "tag": "rewards, then Ctrl+4",
                "from": "homeTab_rewards",
                "key": Qt.Key_4,
                "to": "more"
            },
            {
                "tag": "task list, then Ctrl+1",
                "from": "homeTab_tasks",
                "key": Qt.Key_1,
                "to": "start"
            }
        ];
    }

    function test_aRightClickOnAPageLeavesTheTabsWorking(data) {
        const home = openHome();
        mouseClick(findChild(home, data.from));
        visiblePageKey(home);
        mouseClick(home.pages, 200, 300, Qt.RightButton);
        if (data.key === "")
            mouseClick(findChild(home, "homeTab_" + data.to));
        else
            keyClick(data.key, Qt.ControlModifier);
        compare(visiblePageKey(home), data.to);
        compare(findChild(home, "homeTabBar").currentIndex, home.pages.currentIndex);
    }

    function test_minimalModeKeepsTheVisiblePage_data() {
        return [
            {
                "tag": "task list",
                "tab": "homeTab_tasks",
                "minimal": "tasks",
                "back": "tasks"
            },
            {
                "tag": "start page shows the task list",
                "tab": "homeTab_start",
                "minimal": "tasks",
                "back": "tasks"
            },
            {
                "tag": "rewards",
                "tab": "homeTab_rewards",
                "minimal": "rewards",
                "back": "rewards"
            }
        ];
    }

    function test_minimalModeKeepsTheVisiblePage(data) {
        const home = openHome();
        mouseClick(findChild(home, data.tab));
        visiblePageKey(home);
        TodoController.setHomeMinimalMode(true);
        compare(home.pages.count, 3);
        compare(visiblePageKey(home), data.minimal);
        verify(!findChild(home, "homeTab_start"));
        TodoController.setHomeMinimalMode(false);
        compare(home.pages.count, 4);
        compare(visiblePageKey(home), data.back);
        compare(TodoController.currentTabIndex, home.pages.currentIndex);
    }

    function test_bubblesForStatusZeroTasksOrTheEmptyState() {
        const home = openHome();
        const empty = findChild(home, "startEmptyState");
        verify(empty.visible);
        tryCompare(empty, "opacity", 1);
        TestStores.loadSnapshot('[{"id":1,"name":"🧹 打扫","status":0},{"id":2,"name":"以后","status":1},'
                                + '{"id":3,"name":"📚 读书","status":0,"completeTime":"2024-05-01T08:00:00"}]');
        verify(!empty.visible);
        const bubbles = findChild(home, "taskBubbles");
        verify(bubbles.visible);
        const shown = bubbleItems(bubbles);
        compare(shown.length, 2);
        compare(shown[0].emoji, "🧹");
        compare(shown[0].completed, false);
        compare(shown[1].emoji, "📚");
        compare(shown[1].completed, true);
        verify(shown[1].x > shown[0].x);
        compare(shown[1].y, shown[0].y);
    }

    function bubbleItems(field) {
        const out = [];
        for (let i = 0; i < field.children.length; ++i) {
            if (field.children[i].objectName === "taskBubble" && field.children[i].task !== undefined)
                out.push(field.children[i]);
        }
        return out.sort((a, b) => a.taskIndex - b.taskIndex);
    }

    // The width of what an item draws: the columns holding a pixel that is not transparent.
    function drawnWidth(item) {
        const image = grabImage(item);
        let left = image.width, right = -1;
        for (let x = 0; x < image.width; ++x) {
            for (let y = 0; y < image.height; ++y) {
                if (image.pixel(x, y).a > 0.1) {
                    left = Math.min(left, x);
                    right = Math.max(right, x);
                    break;
                }
            }
        }
        return right - left + 1;
    }

    // A completed bubble greys its emoji at the open tile's size, so the bars cross it and it
    // stays recognisable.
    function test_aCompletedBubbleKeepsItsEmojiSize() {
        const open = createTemporaryObject(bubbleComponent, testCase, {
                "emoji": "📚"
            });
        const done = createTemporaryObject(bubbleComponent, testCase, {
                "emoji": "📚",
                "completed": true,
                "x": 100
            });
        waitForRendering(done);
        const openWidth = drawnWidth(findChild(open, "iconTileText"));
        const doneWidth = drawnWidth(findChild(done, "greyEmoji"));
        verify(openWidth >= 16, "the open tile draws its emoji: " + openWidth);
        verify(Math.abs(doneWidth - openWidth) <= 2, "grey " + doneWidth + " against open " + openWidth);
    }

    function test_thousandsOfTasksMakeOnlyTheVisibleBubbles() {
        const tasks = [];
        for (let i = 0; i < 3000; ++i)
            tasks.push({ id: i + 1, name: (i === 2999 ? "🏁" : "🧹") + " 任务" + i, status: 0 });
        TestStores.loadSnapshot(JSON.stringify(tasks));
        const home = openHome();
        const field = findChild(home, "taskBubbles");
        verify(field.height > 20000);
        verify(bubbleItems(field).length < 200);
        const scroll = findChild(home, "startScroll");
        scroll.contentY = scroll.contentHeight - scroll.height;
        const shown = bubbleItems(field);
        verify(shown.length < 200);
        compare(shown[shown.length - 1].taskIndex, 2999);
        compare(shown[shown.length - 1].emoji, "🏁");
    }

    function test_dashboardFollowsThePreferences() {
        const home = openHome();
        const card = findChild(home, "dashboardCard");
        verify(card.visible);
        verify(findChild(home, "timeGrid"));
        verify(findChild(home, "hourlyChart"));
        AppSettings.showTimer = false;
        verify(!findChild(home, "timeGrid"));
        AppSettings.showHourCount = false;
        verify(!card.visible);
    }

    function test_startButtonKnocksHard() {
        const home = openHome();
        mouseClick(findChild(home, "startButtonArea"));
        compare(hapticSpy.count, 1);
        compare(hapticSpy.signalArguments[0][0], 2); // Kind::heavyImpact: QML cannot name lower-case keys
    }

    function test_theTipOverlayLetsPointerEventsThrough() {
        TestStores.useFullscreenTips();
        TestStores.loadSnapshot("[]", '[{"content":"先做五分钟","confirmation":"好的"}]');
        const home = openHome();
        const overlay = findChild(home, "tipOverlay");
        tryCompare(overlay, "visible", true);
        compare(findChild(home, "tipOverlayContent").text, "先做五分钟");
        compare(findChild(home, "tipOverlayQuote").visible, true);
        mouseClick(findChild(home, "homeTab_more"));
        compare(TodoController.currentTabIndex, 3);
    }
}
