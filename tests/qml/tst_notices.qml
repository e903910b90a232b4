import QtQuick
import QtTest
import Quendra
import QuendraTest

TestCase {
    id: testCase

    name: "Notices"
    // A TestCase is hidden by default; the controls under test must be visible to get input.
    visible: true
    when: windowShown
    width: 500
    height: 400

    Component {
        id: hostComponent

        NoticeHost {
        }
    }

    Component {
        id: behindComponent

        MouseArea {
            property int clicks: 0

            anchors.fill: parent
            onClicked: clicks++
        }
    }

    function initTestCase() {
        TestClock.install();
    }

    function cleanupTestCase() {
        NoticeQueue.clear();
        TestClock.uninstall();
    }

    function init() {
        NoticeQueue.clear();
    }

    function test_kindDecidesIconAndColour_data() {
        return [{
                "tag": "information",
                "isError": false,
                "isSuccess": false,
                "icon": "info-outline",
                "colour": Theme.accent
            }, {
                "tag": "success",
                "isError": false,
                "isSuccess": true,
                "icon": "check-circle",
                "colour": Theme.success
            }, {
                "tag": "error",
                "isError": true,
                "isSuccess": false,
                "icon": "error-outline",
                "colour": Theme.error
            }, {
                "tag": "error and success: an error",
                "isError": true,
                "isSuccess": true,
                "icon": "error-outline",
                "colour": Theme.error
            }];
    }

    function test_kindDecidesIconAndColour(data) {
        const host = createTemporaryObject(hostComponent, testCase);
        NoticeQueue.showNeoSnack("提示", "内容", data.isError, data.isSuccess);
        tryCompare(host, "opened", true);
        const icon = findChild(host.noticeCard, "noticeIcon");
        compare(icon.name, data.icon);
        compare(icon.color, data.colour);
        compare(findChild(host.noticeCard, "noticeTitle").text, "提示");
        compare(findChild(host.noticeCard, "noticeMessage").text, "内容");
    }

    function test_threeNoticesAtOnceShowOneAfterAnotherForTwoSecondsEach() {
        const host = createTemporaryObject(hostComponent, testCase);
        NoticeQueue.showNeoSnack("第一条", "", false, false);
        NoticeQueue.showNeoSnack("第二条", "", true, false);
        NoticeQueue.showNeoSnack("第三条", "", false, true);
        const title = findChild(host.noticeCard, "noticeTitle");
        for (const expected of ["第一条", "第二条", "第三条"]) {
            compare(title.text, expected);
            compare(NoticeQueue.phase, NoticeQueue.Phase.entering);
            tryCompare(host, "opened", true);
            TestClock.advance(1000);
            compare(NoticeQueue.phase, NoticeQueue.Phase.shown);
            tryCompare(host.noticeCard, "y", host.shownY, 3000); // slid in
            TestClock.advance(1999);
            compare(NoticeQueue.phase, NoticeQueue.Phase.shown);
            compare(title.text, expected);
            TestClock.advance(1);
            compare(NoticeQueue.phase, NoticeQueue.Phase.leaving);
            TestClock.advance(1000);
        }
        compare(NoticeQueue.phase, NoticeQueue.Phase.hidden);
        tryCompare(host, "visible", false);
    }

    function test_aSwipeSidewaysDismissesAndTheNextFollows() {
        const host = createTemporaryObject(hostComponent, testCase);
        NoticeQueue.showNeoSnack("A", "第一条", false, false);
        NoticeQueue.showNeoSnack("B", "第二条", false, false);
        TestClock.advance(1000);
        const card = host.noticeCard;
        tryCompare(card, "y", host.shownY, 3000);
        mouseDrag(card, card.width / 2, card.height / 2, card.width * 0.6, 0);
        tryCompare(NoticeQueue, "title", "B", 2000);
        compare(NoticeQueue.phase, NoticeQueue.Phase.entering);
    }

    function test_aShortDragSnapsBack() {
        const host = createTemporaryObject(hostComponent, testCase);
        NoticeQueue.showNeoSnack("A", "第一条", false, false);
        TestClock.advance(1000);
        const card = host.noticeCard;
        tryCompare(card, "y", host.shownY, 3000);
        mouseDrag(card, card.width / 2, card.height / 2, 30, 0);
        wait(400);
        compare(NoticeQueue.title, "A");
        compare(NoticeQueue.phase, NoticeQueue.Phase.shown);
    }

    function test_aNoticeSlidAwayLetsClicksThrough() {
        const behind = createTemporaryObject(behindComponent, testCase);
        const host = createTemporaryObject(hostComponent, testCase);
        NoticeQueue.showNeoSnack("A", "第一条", false, false);
        TestClock.advance(1000);
        const card = host.noticeCard;
        tryCompare(card, "y", host.shownY, 3000);
        TestClock.advance(2000);
        compare(NoticeQueue.phase, NoticeQueue.Phase.leaving);
        tryCompare(card, "y", host.hiddenY, 3000);
        verify(host.visible);
        mouseClick(testCase, testCase.width / 2, host.shownY + card.height / 2);
        compare(behind.clicks, 1);
    }
}
