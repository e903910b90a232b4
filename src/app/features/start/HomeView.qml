import QtQuick
import Quendra

// The home screen while signed in: swipeable pages under a floating tab bar (start page, task
// list, rewards, more; no start page in minimal mode) and the full-screen tip above them.
Item {
    id: view

    /// Fetch a fresh snapshot when the screen is created (the sign-in screen's way in).
    property bool refreshOnOpen: false
    readonly property alias viewState: viewState
    readonly property alias pages: pages
    // Room the pages keep free under their content for the floating tab bar.
    readonly property real bottomInset: tabBar.height + 2 * tabBar.anchors.bottomMargin

    // Builds the pages for the current tabs (when they differ) and puts them on the index.
    function _rebuildPages() {
        // qmllint disable type
        const keys = viewState.tabs.map(t => t.key).join(",");
        // qmllint enable type
        if (keys !== _pageKeys) {
            _pageKeys = keys;
            pages.model = viewState.tabs;
        }
        _showIndex(viewState.tabIndex, false);
    }

    // Puts the pages on the controller's index; instantly after the tabs were rebuilt.
    function _showIndex(index, animate) {
        if (!animate) {
            pages.highlightMoveDuration = 0;
            pages.currentIndex = index;
            pages.positionViewAtIndex(index, ListView.Beginning);
            pages.highlightMoveDuration = view._pageMoveMs;
        } else if (pages.currentIndex !== index) {
            pages.currentIndex = index;
        }
    }

    readonly property int _pageMoveMs: 260
    property string _pageKeys
    // The pages beside the shown one are built just after the first frame, not before it.
    property bool _pagesWarm: false
    // The home screen's keys work while it is the screen on top with nothing open over it.
    readonly property bool _keysActive: visible && Navigator.depth <= 1 && Navigator.layerCount === 0
    // qmllint disable type property
    readonly property TaskListPage _taskList: pages.currentItem && pages.currentItem.modelData.key === "tasks" ? pages.currentItem.item : null
    // qmllint enable type property

    function _selectTab(index) {
        if (index < viewState.tabs.length)
            viewState.selectTab(index);
    }

    objectName: "homeView"

    HomeViewState {
        id: viewState

        store: TodoController

        refreshOnOpen: view.refreshOnOpen
        onTabsChanged: if (pages.ready)
            view._rebuildPages()
        onTabIndexChanged: view._showIndex(tabIndex, true)
    }

    // Qt 6.4's Loader refuses bound components, so this file cannot be bound and the linter
    // cannot follow ids into the components below.
    // qmllint disable unqualified
    Component {
        id: startPage

        StartPage {
            bottomInset: view.bottomInset
            startTasks: viewState.startTasks
        }
    }

    Component {
        id: taskListPage

        TaskListPage {
            bottomInset: view.bottomInset
        }
    }

    Component {
        id: rewardPage

        UnifiedRewardPage {
            bottomInset: view.bottomInset
        }
    }

    Component {
        id: menuPage

        MenuView {}
    }
    // qmllint enable unqualified

    ListView {
        id: pages

        property bool ready: false

        objectName: "homePages"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: view._pageMoveMs
        boundsBehavior: Flickable.StopAtBounds
        // Every page stays alive while the user moves between them.
        cacheBuffer: Math.max(0, width * 4)
        clip: true
        Component.onCompleted: {
            ready = true;
            view._rebuildPages();
        }
        onMovementEnded: viewState.pageSettled(currentIndex)

        delegate: Loader {
            required property var modelData
            required property int index

            objectName: "homePage_" + modelData.key
            width: ListView.view.width
            height: ListView.view.height
            // Pages kept alive off screen are left out of every frame's walk of the scene.
            visible: x + width > ListView.view.contentX && x < ListView.view.contentX + ListView.view.width
            // qmllint disable unqualified
            active: view._pagesWarm || index === viewState.tabIndex
            // qmllint enable unqualified
            sourceComponent: {
                switch (modelData.key) {
                case "start":
                    return startPage;
                case "tasks":
                    return taskListPage;
                case "rewards":
                    return rewardPage;
                default:
                    return menuPage;
                }
            }
        }
    }

    // The pages' Flickable takes a press of any button as the start of a drag, and a right or
    // middle press leaves it held: it then no longer follows the index. Those buttons stop here.
    MouseArea {
        objectName: "homePagesOtherButtons"
        anchors.fill: pages
        acceptedButtons: Qt.RightButton | Qt.MiddleButton
    }

    Connections {
        function onFrameSwapped() {
            view._pagesWarm = true;
        }

        target: view.Window.window
        enabled: !view._pagesWarm
    }

    Shortcut {
        sequence: "Ctrl+N"
        enabled: view._keysActive
        onActivated: AppActions.showAddTodoDialog()
    }
    Shortcut {
        sequence: "Ctrl+1"
        enabled: view._keysActive
        onActivated: view._selectTab(0)
    }
    Shortcut {
        sequence: "Ctrl+2"
        enabled: view._keysActive
        onActivated: view._selectTab(1)
    }
    Shortcut {
        sequence: "Ctrl+3"
        enabled: view._keysActive
        onActivated: view._selectTab(2)
    }
    Shortcut {
        sequence: "Ctrl+4"
        enabled: view._keysActive
        onActivated: view._selectTab(3)
    }
    // The task list's rows: arrows move the current row, Enter opens it.
    Shortcut {
        sequence: "Up"
        enabled: view._keysActive && view._taskList !== null
        onActivated: view._taskList.moveCurrent(-1)
    }
    Shortcut {
        sequence: "Down"
        enabled: view._keysActive && view._taskList !== null
        onActivated: view._taskList.moveCurrent(1)
    }
    Shortcut {
        sequences: ["Return", "Enter"]
            enabled: view._keysActive && view._taskList !== null && view._taskList.taskState.currentId !== undefined
        onActivated: AppActions.openTodo(view._taskList.taskState.currentId)
        }

    HomeTabBar {
        id: tabBar

        objectName: "homeTabBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        tabs: viewState.tabs
        currentIndex: pages.currentIndex
        onTabTapped: index => viewState.selectTab(index)
    }

    TipOverlay {
        objectName: "tipOverlay"
        anchors.fill: parent
        z: 10
        hasTip: viewState.hasTipOnShow
        shown: viewState.tipOverlayVisible
        content: viewState.tipContent
        confirmation: viewState.tipConfirmation
        onFadeFinished: viewState.overlayFadeFinished()
    }
}
