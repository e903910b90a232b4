import QtQuick
import QtTest
import Quendra

TestCase {
    id: testCase

    name: "NeoTextField"
    // A TestCase is hidden by default; the controls under test must be visible to get input.
    visible: true
    when: windowShown
    width: 400
    height: 300

    Component {
        id: fieldComponent

        NeoTextField {
            width: 300
            label: "密码"
            prefixIcon: "lock"
        }
    }

    Component {
        id: spyComponent

        SignalSpy {
        }
    }

    // The ring once sat inside the padding and ran through the prefix icon.
    function test_focusRingSurroundsTheFieldAndItsIcon() {
        const field = createTemporaryObject(fieldComponent, testCase, { "x": 20, "y": 20 });
        const ring = findChild(field, "focusRing");
        verify(!ring.visible);
        field.forceInputFocus();
        verify(ring.visible);
        const r = ring.mapToItem(field, 0, 0, ring.width, ring.height);
        verify(r.x < 0 && r.y < 0, "ring starts outside the field: " + r.x + "," + r.y);
        verify(r.x + r.width > field.width && r.y + r.height > field.height);
    }

    function test_obscuredTextShowsDots() {
        const field = createTemporaryObject(fieldComponent, testCase, {
                "obscureText": true,
                "text": "abc"
            });
        compare(field.input.displayText, "•••");
        compare(field.text, "abc");
        field.obscureText = false;
        compare(field.input.displayText, "abc");
    }

    function test_errorTextStandsBelowInTheErrorColour() {
        const field = createTemporaryObject(fieldComponent, testCase);
        const error = findChild(field, "neoTextFieldError");
        verify(!error.visible);
        const plainHeight = field.height;
        field.errorText = "两次输入的密码不一致";
        verify(error.visible);
        compare(error.color.toString(), "#e28c8c");
        compare(error.font.pixelSize, 12);
        verify(field.height > plainHeight);
    }

    function test_typingReportsEachChangeAndFloatsTheLabel() {
        const field = createTemporaryObject(fieldComponent, testCase);
        const spy = spyComponent.createObject(testCase, {
                "target": field,
                "signalName": "textEdited"
            });
        verify(!field.floating);
        field.forceInputFocus();
        verify(field.floating);
        keyClick(Qt.Key_A);
        keyClick(Qt.Key_B);
        compare(spy.count, 2);
        compare(spy.signalArguments[1][0], "ab");
        field.text = "set by code";
        compare(spy.count, 2);
        spy.destroy();
    }
}
