import QtQuick
import QtTest
import Quendra

TestCase {
    id: testCase

    name: "NeoColorPicker"
    // A TestCase is hidden by default; the controls under test must be visible to get input.
    visible: true
    when: windowShown
    width: 600
    height: 200

    Component {
        id: pickerComponent

        NeoColorPicker {
            width: 600
        }
    }

    Component {
        id: spyComponent

        SignalSpy {
        }
    }

    function test_theTenPaletteColoursInOrder() {
        const expected = ["#a3aec2", "#e28c8c", "#4f8fd6", "#78b88a", "#f1c46e", "#9d8bdb", "#e5b279", "#63b9cf", "#d79bb9", "#63b6a8"];
        compare(NeoColors.palette.length, 10);
        for (let i = 0; i < 10; ++i)
            compare(NeoColors.palette[i].toString(), expected[i]);
        compare(NeoColors.colorText("#E28C8C"), "4293037196");
    }

    function test_selectionByColourText_data() {
        return [{
                "tag": "a palette value",
                "text": "4293037196",
                "index": 1
            }, {
                "tag": "the accent",
                "text": NeoColors.colorText(Theme.accent),
                "index": 2
            }, {
                "tag": "one off",
                "text": "4293037197",
                "index": -1
            }, {
                "tag": "a colour name",
                "text": "#E28C8C",
                "index": -1
            }, {
                "tag": "empty",
                "text": "",
                "index": -1
            }, {
                "tag": "the same colour half transparent",
                "text": NeoColors.colorText(Qt.rgba(0xE2 / 255, 0x8C / 255, 0x8C / 255, 0.5)),
                "index": -1
            }];
    }

    function test_selectionByColourText(data) {
        const picker = createTemporaryObject(pickerComponent, testCase, {
                "selectedColorText": data.text
            });
        compare(picker.selectedIndex, data.index);
        for (let i = 0; i < 10; ++i) {
            const swatch = findChild(picker, "swatch" + i);
            verify(swatch, "swatch " + i);
            compare(swatch.selected, i === data.index, "swatch " + i);
            tryCompare(swatch, "width", i === data.index ? 34 : 28, 1000);
        }
    }

    function test_aTapReportsTheSwatchColourAndTheCallerRedraws() {
        const picker = createTemporaryObject(pickerComponent, testCase, {
                "selectedColorText": "4293037196"
            });
        const spy = spyComponent.createObject(testCase, {
                "target": picker,
                "signalName": "colorPicked"
            });
        mouseClick(findChild(picker, "swatch3"));
        compare(spy.count, 1);
        compare(spy.signalArguments[0][1], NeoColors.colorText("#78B88A"));
        compare(picker.selectedIndex, 1); // unchanged until the caller stores the text
        picker.selectedColorText = spy.signalArguments[0][1];
        compare(picker.selectedIndex, 3);
        spy.destroy();
    }

    function test_checkMarkContrastsWithTheSwatch() {
        compare(NeoColors.contentColorOn("#4F8FD6").toString(), "#ffffff");
        compare(NeoColors.contentColorOn("#F1C46E").toString(), "#0f172a");
        compare(NeoColors.contentColorOn("#A3AEC2").toString(), "#0f172a");
    }
}
