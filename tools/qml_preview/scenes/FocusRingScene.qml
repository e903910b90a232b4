import QtQuick
import Quendra

// Keyboard focus rings of a text field with a leading icon and of the round add button.
Rectangle {
    function showRings(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i];
            if (child.objectName === "focusRing")
                child.shown = true;
            showRings(child);
        }
    }

    width: 420
    height: 300
    color: Theme.windowBackground

    Column {
        id: column

        x: 24
        y: 32
        width: parent.width - 48
        spacing: 28

        NeoTextField {
            width: parent.width
            label: "用户名"
            prefixIcon: "person"
            text: "quendra"
        }

        NeoTextField {
            width: parent.width
            label: "密码"
            prefixIcon: "lock"
        }

        NeoButton {
            anchors.right: parent.right
            width: 56
            height: 56
            radius: 28
            padding: 0
            color: Theme.accent
            borderColor: Theme.accent
            textColor: "white"
            icon: "plus"
            iconSize: 26
            tapAction: () => {}
        }
    }

    Component.onCompleted: showRings(column)
}
