import QtQuick
import QtTest
import Quendra
import QuendraTest

TestCase {
    id: testCase

    name: "FocusView"
    // A TestCase is hidden by default; the controls under test must be visible to get input.
    visible: true
    when: windowShown
    width: 420
    height: 780

    Component {
        id: focusComponent

        FocusView {
            width: testCase.width
            height: testCase.height
            todoId: 1
        }
    }

    function task(steps) {
        return JSON.stringify([{
                    "id": 1,
                    "name": "🧹 打扫房间",
                    "level": 2,
                    "subtasks": steps.map(s => ({
                                "content": s[0],
                                "isComplete": s[1]
                            }))
                }]);
    }

    function open(steps) {
        TestStores.setTodos(task(steps));
        const view = createTemporaryObject(focusComponent, testCase);
        verify(view);
        return view;
    }

    function initTestCase() {
        // The AI set-up rewrites the installation settings: before the stores take the backend.
        TestAi.install();
        TestStores.install();
    }

    function test_aStrikeDisablesTheButtonThenShowsTheNextMonster() {
        const view = open([["🧹 扫地", false], ["🪣 拖地", false]]);
        const saves = TestStores.requestCount("PUT", "/FocusItem/1");
        compare(findChild(view, "monsterFace").text, "🧹");
        compare(findChild(view, "monsterName").text, "扫地");
        const button = findChild(view, "attackButton");
        compare(button.text, "完 成 步 骤");
        verify(findChild(view, "slashKillHint").visible);

        mouseClick(button);
        verify(view.battle.isAttacking);
        verify(!button.interactive);
        verify(findChild(view, "attackSpinner").visible);
        verify(findChild(view, "slashEffect"));

        TestStores.advance(1100);
        // The next monster's display is made once the strike's save has gone out.
        tryVerify(() => {
            const name = findChild(view, "monsterName");
            return name !== null && name.text === "拖地";
        });
        verify(button.interactive);
        verify(!findChild(view, "slashKillHint").visible);
        tryVerify(() => TestStores.requestCount("PUT", "/FocusItem/1") === saves + 1);
        compare(TestStores.spoken().slice(-2), [" 扫地", " 拖地"]);
    }

    function test_withOneStepLeftAHoldIsATap() {
        const view = open([["a", true], ["b", false]]);
        const button = findChild(view, "attackButton");
        verify(!findChild(view, "slashKillHint").visible);
        compare(button.longPressAction, null);
        mousePress(button);
        wait(700);
        mouseRelease(button);
        verify(view.battle.isAttacking);
        TestStores.advance(1100);
        wait(0);
        verify(findChild(view, "focusVictory"));
    }

    function test_aLongPressStrikesEveryRemainingStep() {
        const view = open([["a", false], ["b", false], ["c", false]]);
        const button = findChild(view, "attackButton");
        mousePress(button);
        wait(700);
        mouseRelease(button);
        verify(view.battle.isAttacking);
        const saves = TestStores.requestCount("PUT", "/FocusItem/1");
        TestStores.advance(200);
        wait(0);
        verify(findChild(view, "focusVictory"));
        compare(findChild(view, "victoryTaskName").text, "成功启动任务 🧹 打扫房间");
        TestStores.advance(16);
        tryVerify(() => TestStores.requestCount("PUT", "/FocusItem/1") === saves + 1);
    }

    function test_allDoneOpensOnVictory() {
        const view = open([["a", true]]);
        verify(findChild(view, "focusVictory"));
        compare(findChild(view, "claimButton").text, "领取战利品");
        verify(!findChild(view, "attackButton"));
    }

    function test_theSpeakerButtonTurnsSpeechOff() {
        const view = open([["a", false]]);
        const speaker = findChild(view, "focusSpeakerButton");
        compare(speaker.icon, "volume-up");
        mouseClick(speaker);
        compare(speaker.icon, "volume-off");
        verify(!view.battle.autoRead);
    }

    function test_aTaskThatLeavesTheStoreEmptiesTheScreen() {
        const view = open([["a", false]]);
        verify(findChild(view, "focusAppBar").visible);
        TestStores.setTodos("[]");
        verify(!findChild(view, "focusAppBar").visible);
    }

    function test_threeStuckMinutesOfferASplitThatReplacesTheStepInPlace() {
        const view = open([["🧹 扫地", true], ["🪣 拖地", false], ["🧽 擦桌子", false]]);
        const hint = findChild(view, "splitHint");
        const saves = TestStores.requestCount("PUT", "/FocusItem/1");
        compare(findChild(view, "splitAction").text, "拆得更小");
        TestStores.advance(179000);
        verify(!view.battle.splitHint);
        compare(hint.opacity, 0);
        TestStores.advance(1000);
        verify(view.battle.splitHint);
        tryCompare(hint, "opacity", 1); // fades in; nothing pops up over the battle
        compare(findChild(view, "monsterName").text, "拖地");

        TestAi.enqueueStream(["🪣 拿起拖把\n", "💧 打湿", "拖把\n"], 20);
        mouseClick(findChild(view, "splitAction"));
        verify(view.battle.splitting);
        verify(!view.battle.splitHint);
        // A new monster item replaces the old one: look it up afresh.
        tryVerify(() => {
            const name = findChild(view, "monsterName");
            return name !== null && name.text === "拿起拖把";
        });
        // The new monster makes its entrance (on a loaded machine it may be over by now).
        const monster = findChild(view, "focusMonster");
        tryCompare(monster, "opacity", 1);
        verify(!view.battle.splitting);
        compare(view.battle.focusTime, "00:00");
        tryVerify(() => TestStores.requestCount("PUT", "/FocusItem/1") === saves + 1);
        const sent = JSON.parse(TestStores.lastBody("PUT", "/FocusItem/1")).subtasks;
        compare(sent.map(s => s.content), ["🧹 扫地", "🪣 拿起拖把", "💧 打湿拖把", "🧽 擦桌子"]);
        compare(sent.map(s => s.isComplete), [true, false, false, false]);

        // The new first step has its own three minutes before the hint comes back.
        TestStores.advance(179000);
        verify(!view.battle.splitHint);
    }
}
