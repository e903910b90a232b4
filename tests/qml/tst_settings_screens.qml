import QtQuick
import QtTest
import Quendra
import QuendraTest

TestCase {
    id: testCase

    property Item frame

    name: "SettingsScreens"
    visible: true
    when: windowShown
    width: 420
    height: 820

    Component {
        id: menuPage

        MenuView {
            objectName: "root"
        }
    }

    Component {
        id: bannerComponent

        TipsView {
            width: 400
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

    function openScreen(name) {
        frame = createTemporaryObject(frameComponent, testCase, {
                "page": menuPage
            });
        Navigator.attach(frame.stack, frame.overlay.overlayItem);
        tryVerify(() => Navigator.currentPage !== null && Navigator.currentPage.objectName === "root");
        const page = Navigator.push(name);
        tryVerify(() => !frame.stack.busy);
        waitForRendering(frame);
        return page;
    }

    // The screens' sheets belong to their page.
    function openedLayer(page, objectName) {
        let layer = null;
        tryVerify(() => {
                layer = findChild(page, objectName);
                return layer !== null && layer.opened;
            }, 3000, objectName + " opens");
        return layer;
    }

    function templatesJson(names) {
        return JSON.stringify(names.map((name, i) => ({
                        "id": i + 1,
                        "name": name,
                        "color": "4283215696",
                        "level": 1,
                        "index": i,
                        "subtasks": ["a"]
                    })));
    }

    function initTestCase() {
        TestStores.install();
        TestStores.respond("POST", "/FocusItem/list", 200, "[]");
        TestStores.respond("POST", "/api/Template", 201);
        TestStores.respond("GET", "/api/Template", 200, "[]");
        TestStores.respond("POST", "/api/Tip", 200, "[]");
        TestStores.respond("POST", "/Reward/points", 200, "5000");
    }

    function init() {
        NoticeQueue.clear();
        TestStores.clearRequests();
    }

    function cleanup() {
        if (frame)
            Navigator.detach(frame.stack);
        NoticeQueue.clear();
    }

    function test_moreMenuEntries_data() {
        return [{
                "tag": "templates",
                "page": "todoTemplateView"
            }, {
                "tag": "tips",
                "page": "tipEditView"
            }, {
                "tag": "settings",
                "page": "settingView"
            }];
    }
    function test_moreMenuEntries(data) {
        frame = createTemporaryObject(frameComponent, testCase, {
                "page": menuPage
            });
        Navigator.attach(frame.stack, frame.overlay.overlayItem);
        tryVerify(() => Navigator.currentPage !== null && Navigator.currentPage.objectName === "root");
        waitForRendering(frame);
        mouseClick(findChild(Navigator.currentPage, "menuEntry_" + data.tag));
        tryVerify(() => Navigator.currentPage.objectName === data.page);
        tryVerify(() => !frame.stack.busy);
        verify(Navigator.pop());
        tryVerify(() => Navigator.depth === 1 && !frame.stack.busy);
    }

    function test_templateRowsTickAndEmptyState() {
        TestStores.loadSnapshot("[]", "[]", templatesJson(["晨跑", "读书"]));
        const page = openScreen("TodoTemplateView");
        verify(!findChild(page, "templateEmptyState").visible);
        const row = findChild(page, "templateRow_0");
        verify(row);
        const tick = findChild(row, "templateTick");
        verify(!tick.visible);
        mouseClick(findChild(row, "templatePlus"));
        tryVerify(() => TestStores.requestCount("POST", "/FocusItem/list") === 1);
        tryCompare(tick, "scale", 1);
        mouseClick(findChild(page, "templateAddAll"));
        tryCompare(NoticeQueue, "message", "已添加1个任务");
        tryVerify(() => TestStores.requestCount("POST", "/FocusItem/list") === 2);
        compare(JSON.parse(TestStores.lastBody("POST", "/FocusItem/list"))[0].name, "读书");

        TestStores.loadSnapshot("[]", "[]", "[]");
        tryVerify(() => findChild(page, "templateEmptyState").visible);
        verify(!findChild(page, "templateAddAll").visible);
        verify(findChild(page, "templateAddButton").visible);
    }

    function test_templateSheetAddsATemplate() {
        TestStores.loadSnapshot("[]", "[]", "[]");
        const page = openScreen("TodoTemplateView");
        mouseClick(findChild(page, "templateAddButton"));
        const sheet = openedLayer(page, "templateEditSheet");
        compare(sheet.title, "新建模板");
        mouseClick(findChild(sheet.contentItem, "templateLevel3"));
        keyClick(Qt.Key_A);
        mouseClick(findChild(sheet.contentItem, "templateSave"));
        tryVerify(() => TestStores.requestCount("POST", "/api/Template") === 1);
        const sent = JSON.parse(TestStores.lastBody("POST", "/api/Template"));
        compare(sent.name, "a");
        compare(sent.level, 3);
        compare(sent.color, "4288585374");
        tryVerify(() => !sheet.visible);
    }

    function test_tipEditorRefusesAnIncompleteTip() {
        TestStores.loadSnapshot("[]", JSON.stringify([{
                        "content": "喝水",
                        "confirmation": "好"
                    }]));
        const page = openScreen("TipEditView");
        mouseClick(findChild(page, "tipCard_0"));
        const sheet = openedLayer(page, "tipEditSheet");
        compare(sheet.title, "编辑贴士");
        const confirmation = findChild(sheet.contentItem, "tipConfirmationField");
        compare(confirmation.text, "好");
        confirmation.text = "   ";
        mouseClick(findChild(sheet.contentItem, "tipSave"));
        tryCompare(NoticeQueue, "message", "请填写完整信息");
        verify(sheet.opened);
        compare(TestStores.requestCount("POST", "/api/Tip"), 0);
        confirmation.text = "好的";
        mouseClick(findChild(sheet.contentItem, "tipSave"));
        tryVerify(() => !sheet.visible);
        compare(TestStores.requestCount("POST", "/api/Tip"), 1);
    }

    function test_settingsRowsAndCostField() {
        AppSettings.showTimer = true;
        AppSettings.showTimer24Hours = true;
        const page = openScreen("SettingView");
        const row24 = findChild(page, "row24Hours");
        verify(row24.visible);
        mouseClick(findChild(page, "switchShowTimer"));
        verify(!AppSettings.showTimer);
        verify(!row24.visible);
        mouseClick(findChild(page, "switchShowTimer"));
        verify(row24.visible);
        verify(findChild(page, "switch24Hours").checked);

        const field = findChild(page, "lotteryPointsField");
        compare(field.placeholderText, String(AppSettings.lotteryPoints));
        field.forceActiveFocus();
        keyClick(Qt.Key_3);
        keyClick(Qt.Key_0);
        compare(AppSettings.lotteryPoints, 30);
        compare(findChild(page, "lotteryPointsSubtitle").text, "当前设置：30 积分");
        keyClick(Qt.Key_A);
        compare(AppSettings.lotteryPoints, 30);
        // A negative cost is refused where it is typed.
        field.text = "";
        keyClick(Qt.Key_Minus);
        keyClick(Qt.Key_5);
        compare(AppSettings.lotteryPoints, 30);
        const error = findChild(page, "lotteryPointsError");
        compare(error.text, "抽奖消耗不能为负数");
        verify(error.visible);
        keyClick(Qt.Key_Backspace);
        keyClick(Qt.Key_Backspace);
        keyClick(Qt.Key_7);
        compare(AppSettings.lotteryPoints, 7);
        verify(!error.visible);
        compare(findChild(page, "settingFooter").text, "Quendra");
    }

    function test_bannerAcknowledgeFoldsAway() {
        TestStores.loadSnapshot("[]", JSON.stringify([{
                        "content": "先做两分钟"
                    }]));
        const banner = createTemporaryObject(bannerComponent, testCase);
        tryVerify(() => banner.height > 0);
        compare(findChild(banner, "tipsViewContent").text, "先做两分钟");
        tryVerify(() => findChild(banner, "tipsViewAcknowledgeLabel").text === "OK");
        waitForRendering(banner);
        mouseClick(findChild(banner, "tipsViewAcknowledge"));
        tryCompare(banner, "height", 0);
        tryVerify(() => TestStores.requestCount("POST", "/Reward/points") === 1);
    }
}
