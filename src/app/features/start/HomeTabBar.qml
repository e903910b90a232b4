pragma ComponentBehavior: Bound
import QtQuick
import Quendra

// The home screen's floating tab bar: one tab per page, icon above label; the selected tab sits
// in a rounded box with a bolder, darker label.
NeoSurface {
    id: bar

    /// [{key, label, icon}]
    property var tabs: []
    property int currentIndex: 0

    signal tabTapped(int index)

    implicitHeight: 68
    radius: 24
    padding: 6

    Row {
        id: row

        width: parent.width
        height: parent.height

        Repeater {
            model: bar.tabs

            delegate: Item {
                id: tab

                required property var modelData
                required property int index
                readonly property bool selected: index === bar.currentIndex

                objectName: "homeTab_" + modelData.key
                width: row.width / Math.max(1, bar.tabs.length)
                height: row.height
                activeFocusOnTab: true
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.label
                Accessible.selectable: true
                Accessible.selected: selected
                Accessible.onPressAction: bar.tabTapped(index)
                Keys.onSpacePressed: bar.tabTapped(index)
                Keys.onReturnPressed: bar.tabTapped(index)

                NeoFocusRing {
                    anchors.margins: 0
                    controlRadius: 16
                    shown: tab.activeFocus
                }

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 2
                    radius: 16
                    color: Theme.withAlpha(Theme.accent, 0.12)
                    opacity: tab.selected ? 1 : 0

                    Behavior on opacity {
                        NumberAnimation {
                            duration: 160
                            easing.type: Easing.OutCubic
                        }
                    }
                }

                Column {
                    anchors.centerIn: parent
                    spacing: 3

                    NeoIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: tab.modelData.icon
                        size: 22
                        color: tab.selected ? Theme.accent : Theme.secondaryText
                    }

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: tab.modelData.label
                        color: tab.selected ? Theme.mainText : Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.weight: tab.selected ? Font.Bold : Font.Normal
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: bar.tabTapped(tab.index)
                }
            }
        }
    }
}
