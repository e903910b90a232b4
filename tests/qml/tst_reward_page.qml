import QtQuick
import QtTest
import Quendra
import QuendraTest

TestCase {
    id: testCase

    property Item frame

    name: "RewardPage"
    // A TestCase is hidden by default; the controls under test must be visible to get input.
    visible: true
    when: windowShown
    width: 420
    height: 820

    Component {
        id: rewardsPage

        UnifiedRewardPage {
            objectName: "root"
        }
    }

    Component {
        id: menuPage

        MenuView {
            objectName: "root"
        }
    }

    Component {
        id: frameComponent

        Item {
            property alias stack: stack
            property alias overlay: overlay
            property Component page

            anchors.fill: parent

            NavigationStack {
                id: stack

                anchors.fill: parent
                rootComponent: parent.page
            }
            OverlayLayer {
                id: overlay
            }
        }
    }

    function open(page) {
        frame = createTemporaryObject(frameComponent, testCase, {
                "page": page
            });
        Navigator.attach(frame.stack, frame.overlay.overlayItem);
        tryVerify(() => Navigator.currentPage !== null && Navigator.currentPage.objectName === "root");
        waitForRendering(frame); // laid out
        return Navigator.currentPage;
    }

    function openedLayer(objectName) {
        let layer = null;
        tryVerify(() => {
                layer = findChild(Navigator.overlayLayer, objectName);
                return layer !== null && layer.opened;
            }, 3000, objectName + " opens");
        return layer;
    }

    function initTestCase() {
        TestStores.install();
        // The drawn reward is the pool's first, the one the backend's scripted answer names.
        TestStores.useFirstChoices();
        TestStores.respond("POST", "/Reward/points/deduct", 200, "95000");
        TestStores.respond("POST", "/Reward", 201, '{"id":30,"name":"奶茶","level":0,"owner":7}');
        TestStores.respond("DELETE", "/Reward/11", 204);
    }

    function init() {
        NoticeQueue.clear();
        TestStores.clearRequests();
        TestStores.setPoints(100000);
        TestStores.setRewards(["奶茶", "奶茶", "电影", "散步"], JSON.stringify([{
                        "id": 11,
                        "name": "奶茶"
                    }, {
                        "id": 12,
                        "name": "电影"
                    }, {
                        "id": 13,
                        "name": "奶茶"
                    }]));
    }

    function cleanup() {
        if (frame) // the badge test opens no page
            Navigator.detach(frame.stack);
        NoticeQueue.clear();
    }

    function test_inventoryCardsAndUsingOne() {
        const page = open(rewardsPage);
        const first = findChild(page, "inventoryCard_0");
        verify(first);
        compare(findChild(first, "inventoryLabel").text, "奶茶 x2");
        compare(findChild(findChild(first, "inventoryRarity"), "rarityLabel").text, "N"); // 50 %
        compare(findChild(findChild(page, "inventoryCard_1"), "inventoryRarity").rarity, 3); // 25 %: R
        compare(findChild(page, "gachaPoints").text, "当前 1000 pts");

        mouseClick(findChild(first, "inventoryUseButton"));
        tryVerify(() => TestStores.requestCount("DELETE", "/Reward/11") === 1);
        tryCompare(findChild(findChild(page, "inventoryCard_0"), "inventoryLabel"), "text", "奶茶 x1");

        TestStores.setRewards([], "[]");
        verify(findChild(page, "inventoryEmpty").visible);
    }

    function runningBursts() {
        return Array.from(Navigator.overlayLayer.children).filter(child => child.framesDrawn !== undefined
                                                                  && child.running && child.visible && child.width > 0);
    }

    // Sampled pixels of the window that are vivid in after and were not in before.
    function newVividPixels(before, after) {
        const vivid = c => Math.max(c.r, c.g, c.b) - Math.min(c.r, c.g, c.b) > 0.35;
        let n = 0;
        for (let y = 0; y < after.height; y += 4) {
            for (let x = 0; x < after.width; x += 4)
                n += vivid(after.pixel(x, y)) && !vivid(before.pixel(x, y)) ? 1 : 0;
        }
        return n;
    }

    // Every use throws confetti that is seen, the tenth (which takes the card away) too.
    function test_everyUseThrowsConfetti() {
        const items = [];
        for (let i = 0; i < 10; ++i) {
            items.push({ "id": 40 + i, "name": "奶茶" });
            TestStores.respond("DELETE", "/Reward/" + (40 + i), 204);
        }
        TestStores.setRewards(["奶茶"], JSON.stringify(items));
        const page = open(rewardsPage);
        for (let use = 1; use <= 10; ++use) {
            const card = findChild(page, "inventoryCard_0");
            verify(card, "card before use " + use);
            const before = grabImage(frame);
            mouseClick(findChild(card, "inventoryUseButton"));
            const bursts = runningBursts();
            compare(bursts.length, 1, "burst of use " + use);
            tryVerify(() => {
                    TestStores.advance(16); // frames wait for their step to be due
                    return bursts[0].framesDrawn > 5;
                }, 3000, "use " + use + " draws");
            waitForRendering(frame);
            const seen = newVividPixels(before, grabImage(frame));
            verify(seen > 100, "use " + use + " shows " + seen + " confetti pixels");
            TestStores.advance(10000); // it runs out
            tryVerify(() => runningBursts().length === 0, 3000, "use " + use + " ends");
            if (use < 10)
                tryVerify(() => {
                        const label = findChild(findChild(page, "inventoryCard_0"), "inventoryLabel");
                        return label !== null && label.text === "奶茶 x" + (10 - use);
                    }, 3000, "left after use " + use);
        }
        tryVerify(() => findChild(page, "inventoryEmpty").visible);
    }

    function test_aSingleDrawPaysCreatesAndReveals() {
        const page = open(rewardsPage);
        const single = findChild(page, "gachaSingleButton");
        compare(findChild(single, "gachaButtonCost").text, "-50 pts");
        compare(findChild(findChild(page, "gachaTenButton"), "gachaButtonCost").text, "-500 pts");
        mouseClick(single);
        const dialog = openedLayer("gachaAnimationDialog");
        tryVerify(() => TestStores.lastBody("POST", "/Reward/points/deduct") === "5000");
        tryCompare(findChild(page, "gachaPoints"), "text", "当前 950 pts");
        verify(findChild(dialog.contentItem, "gachaMysteryCard").visible);
        tryVerify(() => dialog.reveal.started); // from its first frame on screen

        mouseClick(dialog.contentItem, 10, 10); // before the reveal: nothing
        TestStores.advance(1000);
        verify(dialog.opened);
        verify(!findChild(dialog.contentItem, "gachaMysteryCard").visible);
        TestStores.advance(816); // the motion steps every 16 ms
        compare(findChild(dialog.contentItem, "gachaResultCard").scale, 1);
        compare(findChild(dialog.contentItem, "gachaCloseHint").text, "点击任意处关闭");
        tryVerify(() => TestStores.requestCount("POST", "/Reward") === 1); // asked for once paid
        mouseClick(dialog.contentItem, 10, 10);
        tryVerify(() => findChild(Navigator.overlayLayer, "gachaAnimationDialog") === null);
        tryCompare(findChild(findChild(page, "inventoryCard_0"), "inventoryLabel"), "text", "奶茶 x3");
    }

    // However long the dialog's first frame takes, the shake is shown from its start.
    function test_aSlowFirstFrameStillShowsTheShake() {
        const page = open(rewardsPage);
        mouseClick(findChild(page, "gachaSingleButton"));
        const dialog = findChild(Navigator.overlayLayer, "gachaAnimationDialog");
        verify(dialog);
        TestStores.advance(1300); // before anything of it is on screen
        tryVerify(() => dialog.reveal.started);
        TestStores.advance(500);
        const card = findChild(dialog.contentItem, "gachaMysteryCard");
        verify(card.visible);
        verify(card.scale > 1.04 && card.scale < 1.06, "half-way through the shake: " + card.scale);
        TestStores.advance(500);
        verify(!card.visible);
        TestStores.advance(816);
        mouseClick(dialog.contentItem, 10, 10);
        tryVerify(() => findChild(Navigator.overlayLayer, "gachaAnimationDialog") === null);
    }

    function test_tooFewPointsShowANotice() {
        const page = open(rewardsPage);
        TestStores.setPoints(49999);
        mouseClick(findChild(page, "gachaTenButton"));
        tryCompare(NoticeQueue, "title", "积分不足");
        compare(NoticeQueue.message, "你需要 500 积分");
        compare(TestStores.requestCount("POST", "/Reward/points/deduct"), 0);
    }

    function test_poolEditorFromTheDrawPanelAndTheMoreMenu_data() {
        return [{
                "tag": "draw panel row",
                "page": rewardsPage,
                "opener": "gachaPoolRowArea"
            }, {
                "tag": "more menu entry",
                "page": menuPage,
                "opener": "menuEntry_rewardPool"
            }];
    }
    function test_poolEditorFromTheDrawPanelAndTheMoreMenu(data) {
        const page = open(data.page);
        mouseClick(findChild(page, data.opener));
        tryVerify(() => Navigator.currentPage.objectName === "rewardPoolTab");
        tryVerify(() => !frame.stack.busy);
        verify(Navigator.pop());
        tryVerify(() => Navigator.depth === 1 && !frame.stack.busy);
    }

    Component {
        id: badgeComponent

        RarityIcon {}
    }

    // Every grade's label reads on its badge at 4.5 : 1, in the pool editor's size and the small one.
    function test_gradeBadgesAreReadable_data() {
        return [0, 1, 2, 3, 4].map(rarity => ({ tag: RewardRarityUtil.labelAt(rarity), rarity: rarity }));
    }
    function test_gradeBadgesAreReadable(data) {
        const badge = createTemporaryObject(badgeComponent, testCase, { rarity: data.rarity });
        const label = findChild(badge, "rarityLabel");
        verify(Theme.contrastRatio(label.color, badge.color) >= 4.5,
               "contrast " + Theme.contrastRatio(label.color, badge.color).toFixed(2));
    }

    function test_poolEditorRowsAndEdits() {
        open(menuPage);
        const editor = Navigator.push("RewardPoolTab");
        tryVerify(() => !frame.stack.busy);
        const first = findChild(editor, "rewardPoolRow_0");
        compare(findChild(first, "rewardPoolText").text, "奶茶");
        compare(findChild(first, "rewardPoolDetail").text, "x2  ·  50.0%");
        verify(findChild(first, "rewardPoolDown").visible);
        const single = findChild(editor, "rewardPoolRow_1");
        verify(!findChild(single, "rewardPoolDown").visible); // count 1: no down button
        verify(findChild(single, "rewardPoolUp").visible);

        TestStores.respond("POST", "/Reward/pool", 200, '{"id":1,"rewards":["奶茶","奶茶","电影","散步","看书","看书"]}');
        const field = findChild(editor, "rewardPoolInput");
        field.text = "看书\n\n看书";
        mouseClick(findChild(editor, "rewardPoolAddButton"));
        tryVerify(() => TestStores.requestCount("POST", "/Reward/pool") === 1);
        compare(JSON.parse(TestStores.lastBody("POST", "/Reward/pool")).rewards, ["奶茶", "奶茶", "电影", "散步", "看书", "看书"]);
        compare(field.text, "");
        // The rows are made anew for the new pool: look the row up on every try.
        tryVerify(() => {
            const row = findChild(editor, "rewardPoolRow_1");
            const text = row ? findChild(row, "rewardPoolText") : null;
            return text !== null && text.text === "看书";
        });

        mouseClick(findChild(findChild(editor, "rewardPoolRow_0"), "rewardPoolRemove"));
        tryVerify(() => TestStores.requestCount("POST", "/Reward/pool") === 2);
        compare(JSON.parse(TestStores.lastBody("POST", "/Reward/pool")).rewards, ["电影", "散步", "看书", "看书"]);
        Navigator.pop();
        tryVerify(() => Navigator.depth === 1 && !frame.stack.busy);
    }
}
