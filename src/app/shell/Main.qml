import QtQuick
import QtQuick.Controls
import Quendra

// The application frame: window background, the navigation stack with the sign-in gate at its
// root, and the overlay layer above everything.
Item {
    id: root

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    // The mouse's back button goes back one step, as Alt+Left does.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onClicked: Navigator.pop()
    }

    // In a wide window the screens are a centred column of readable width; sheets and
    // dialogs open in the window's overlay and keep their own sizes.
    NavigationStack {
        id: stack

        objectName: "navigationStack"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, Theme.contentMaxWidth)
        // Pages sliding in and out stay inside the column.
        clip: width < root.width
        rootComponent: gate
        Component.onCompleted: Navigator.attach(stack, overlay.overlayItem)
        Component.onDestruction: Navigator.detach(stack)
    }

    // Above the screens, below sheets and notices: what has not reached the backend yet.
    SyncStatusChip {
        anchors.top: parent.top
        anchors.topMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        z: 10
    }

    OverlayLayer {
        id: overlay
    }

    Shortcut {
        // Qt 6.4's linter cannot resolve StandardKey, a value type's enum.
        // qmllint disable unqualified
        sequences: [StandardKey.Back]
        // qmllint enable unqualified
        onActivated: Navigator.pop()
    }

    // Open sheets, dialogs and menus close on Esc themselves (a modal one that may not close
    // keeps it); without one Esc goes back one step.
    Shortcut {
        objectName: "escapeShortcut"
        sequence: "Esc"
        enabled: Navigator.layerCount === 0
        onActivated: Navigator.pop()
    }

    Shortcut {
        objectName: "shortcutsShortcut"
        sequences: ["F1", "?"]
        enabled: Navigator.layerCount === 0
        onActivated: Navigator.openPopup("ShortcutsSheet")
    }

    Component {
        id: gate

        Loader {
            objectName: "signInGate"
            sourceComponent: MyApp.showHome ? homeView : loginView

            Component {
                id: loginView

                LoginView {}
            }

            Component {
                id: homeView

                HomeView {
                    refreshOnOpen: false
                }
            }
        }
    }
}
