import QtQuick
import QtQuick.Controls.Basic
import Quendra

// The application frame: window background, the navigation stack and the sign-in gate at its root.
Item {
    id: root

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    StackView {
        id: stack

        objectName: "navigationStack"
        anchors.fill: parent
        initialItem: gate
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
