import QtQuick
import QtTest
import Quendra

TestCase {
    id: testCase

    name: "NeoButton"
    // A TestCase is hidden by default; the controls under test must be visible to get input.
    visible: true
    when: windowShown
    width: 400
    height: 300

    Component {
        id: buttonComponent

        NeoButton {
            x: 40
            y: 40
            width: 160
            height: 50
            text: "按钮"
        }
    }

    SignalSpy {
        id: haptics

        target: HapticFeedback
        signalName: "requested"
    }

    function init() {
        haptics.clear();
    }

    function test_withoutActionsItIsDimmedAndInert() {
        const button = createTemporaryObject(buttonComponent, testCase, {
                "color": Theme.accent
            });
        const tapped = signalSpy.createObject(testCase, {
                "target": button,
                "signalName": "tapped"
            });
        verify(!button.interactive);
        // The accent at 45 % over the surface (pale blue), opaque: no shadow shows through.
        const background = findChild(button, "buttonBackground");
        compare(background.color.a, 1);
        const pale = Qt.tint(Theme.card, Theme.withAlpha(Theme.accent, 0.45));
        fuzzyCompare(background.color.r, pale.r, 0.01);
        fuzzyCompare(background.color.g, pale.g, 0.01);
        fuzzyCompare(background.color.b, pale.b, 0.01);
        waitForRendering(button);
        const drawn = grabImage(button).pixel(button.width / 2 - 30, button.height / 2);
        fuzzyCompare(drawn.r, pale.r, 0.02);
        fuzzyCompare(drawn.g, pale.g, 0.02);
        fuzzyCompare(drawn.b, pale.b, 0.02);
        mousePress(button);
        wait(200);
        verify(!button.down);
        compare(button.scale, 1);
        mouseRelease(button);
        mouseClick(button);
        compare(tapped.count, 0);
        compare(haptics.count, 0);
    }

    function test_aTapRunsTheTapActionAfterTheFeedback() {
        let log = [];
        const button = createTemporaryObject(buttonComponent, testCase, {
                "tapAction": () => log.push("tap"),
                "longPressAction": () => log.push("long")
            });
        const background = findChild(button, "buttonBackground");
        fuzzyCompare(background.color.a, 1, 0.01);
        mouseClick(button);
        compare(log, ["tap"]);
        compare(haptics.count, 1);
        compare(haptics.signalArguments[0][0], HapticFeedback.Kind.tap);
    }

    function test_aLongPressRunsOnlyTheLongPressAction() {
        let taps = 0;
        let longPresses = 0;
        const button = createTemporaryObject(buttonComponent, testCase, {
                "tapAction": () => taps++,
                "longPressAction": () => longPresses++
            });
        mousePress(button);
        verify(button.down);
        tryCompare(button, "down", false, 2000); // cleared when the long press is recognised
        compare(longPresses, 1);
        mouseRelease(button);
        wait(50);
        compare(taps, 0);
        compare(longPresses, 1);
        compare(haptics.count, 1);
        compare(haptics.signalArguments[0][0], HapticFeedback.Kind.longPress);
    }

    function test_aLongHoldWithoutALongPressActionIsStillATap() {
        let taps = 0;
        const button = createTemporaryObject(buttonComponent, testCase, {
                "tapAction": () => taps++
            });
        mousePress(button);
        wait(800);
        verify(button.down);
        mouseRelease(button);
        compare(taps, 1);
    }

    function test_aButtonWithOnlyALongPressActionIgnoresTaps() {
        let longPresses = 0;
        const button = createTemporaryObject(buttonComponent, testCase, {
                "longPressAction": () => longPresses++
            });
        verify(button.interactive);
        mouseClick(button);
        compare(longPresses, 0);
        compare(haptics.count, 0);
    }

    function test_pressingSinksTheButton() {
        const button = createTemporaryObject(buttonComponent, testCase, {
                "tapAction": () => {}
            });
        mousePress(button);
        tryCompare(button, "scale", 0.985, 1000);
        mouseRelease(button);
        tryCompare(button, "scale", 1, 1000);
    }

    function test_contentColourFollowsTheBackground_data() {
        return [{
                "tag": "white on the accent",
                "background": Theme.accent,
                "textColor": undefined,
                "expected": "#ffffff"
            }, {
                "tag": "main text on white",
                "background": "#FFFFFF",
                "textColor": undefined,
                "expected": "#0f172a"
            }, {
                "tag": "main text on the light success green",
                "background": Theme.success,
                "textColor": undefined,
                "expected": "#0f172a"
            }, {
                "tag": "white on the main text colour",
                "background": Theme.mainText,
                "textColor": undefined,
                "expected": "#ffffff"
            }, {
                "tag": "a given text colour wins",
                "background": Theme.accent,
                "textColor": Theme.error,
                "expected": "#e28c8c"
            }];
    }

    function test_contentColourFollowsTheBackground(data) {
        const button = createTemporaryObject(buttonComponent, testCase, {
                "color": data.background,
                "tapAction": () => {}
            });
        if (data.textColor !== undefined)
            button.textColor = data.textColor;
        compare(button.contentColor.toString(), data.expected);
    }

    Component {
        id: signalSpy

        SignalSpy {
        }
    }
}
