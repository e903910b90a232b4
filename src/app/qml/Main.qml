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

    NavigationStack {
        id: stack

        objectName: "navigationStack"
        anchors.fill: parent
        rootComponent: gate
        Component.onCompleted: Navigator.attach(stack, overlay.overlayItem)
        Component.onDestruction: Navigator.detach(stack)
    }

    OverlayLayer {
        id: overlay
    }

    Shortcut {
        sequences: [StandardKey.Back]
        onActivated: Navigator.pop()
    }

    Component {
        id: gate

        Loader {
            objectName: "signInGate"
            sourceComponent: MyApp.showHome ? homeView : loginView
        }
    }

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
