pragma ComponentBehavior: Bound
import QtQuick
import Quendra

// The history screen's calendar: a header with chevrons, the focused day and the format button;
// weekday labels from Monday; one cell per day of the page, drawn by its look.
Item {
    id: calendar

    required property BrowserState viewState
    readonly property real cellWidth: width / 7
    readonly property real cellHeight: 52

    implicitHeight: header.height + weekdays.height + grid.height + 8

    Item {
        id: header

        width: parent.width
        height: 52

        NeoIconButton {
            id: previousPage

            objectName: "calendarPreviousPage"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            padding: 0
            radius: 10
            icon: "chevron-left"
            color: "transparent"
            borderColor: "transparent"
            shadow: false
            tapAction: calendar.viewState.canGoPreviousPage ? () => calendar.viewState.previousPage() : null
        }

        Text {
            objectName: "calendarTitle"
            anchors.left: previousPage.right
            anchors.leftMargin: 8
            anchors.right: formatButton.left
            anchors.verticalCenter: parent.verticalCenter
            text: calendar.viewState.focusedDayText
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }

        Rectangle {
            id: formatButton

            objectName: "calendarFormatButton"
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: formatLabel.text
            Accessible.onPressAction: calendar.viewState.cycleFormat()
            Keys.onSpacePressed: calendar.viewState.cycleFormat()
            Keys.onReturnPressed: calendar.viewState.cycleFormat()
            anchors.right: nextPage.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: formatLabel.implicitWidth + 24
            height: 28
            radius: 12
            color: formatArea.pressed ? Theme.withAlpha(Theme.accent, 0.12) : "transparent"
            border.width: 1.2
            border.color: Theme.accent

            Text {
                id: formatLabel

                anchors.centerIn: parent
                text: calendar.viewState.formatButtonText
                color: Theme.accent
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }

            MouseArea {
                id: formatArea

                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: calendar.viewState.cycleFormat()
            }

            NeoFocusRing {
                controlRadius: 12
                shown: formatButton.activeFocus
            }
        }

        NeoIconButton {
            id: nextPage

            objectName: "calendarNextPage"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            padding: 0
            radius: 10
            icon: "chevron-right"
            color: "transparent"
            borderColor: "transparent"
            shadow: false
            tapAction: calendar.viewState.canGoNextPage ? () => calendar.viewState.nextPage() : null
        }
    }

    Row {
        id: weekdays

        anchors.top: header.bottom
        width: parent.width
        height: 28

        Repeater {
            model: ["星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期天"]

            delegate: Text {
                required property string modelData
                required property int index

                width: calendar.cellWidth
                height: weekdays.height
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: modelData
                color: index >= 5 ? "#9E9E9E" : Theme.mainText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                elide: Text.ElideRight
            }
        }
    }

    Grid {
        id: grid

        objectName: "calendarGrid"
        anchors.top: weekdays.bottom
        anchors.topMargin: 4
        columns: 7

        Repeater {
            model: calendar.viewState.days

            delegate: Item {
                id: cell

                required property int index
                required property int day
                required property int look
                required property bool weekend
                required property string dateKey

                objectName: "calendarDay_" + dateKey
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: dateKey
                Accessible.onPressAction: calendar.viewState.selectCell(index)
                Keys.onSpacePressed: calendar.viewState.selectCell(index)
                Keys.onReturnPressed: calendar.viewState.selectCell(index)
                width: calendar.cellWidth
                height: calendar.cellHeight

                Rectangle {
                    anchors.centerIn: parent
                    width: 45
                    height: 45
                    radius: 20
                    color: "#E8EEF7"
                    visible: cell.look === CalendarDayModel.Look.today
                }

                Rectangle {
                    anchors.centerIn: parent
                    width: 40
                    height: 40
                    radius: 20
                    color: "#3F51B5"
                    visible: cell.look === CalendarDayModel.Look.selected
                }

                Text {
                    anchors.centerIn: parent
                    visible: cell.look !== CalendarDayModel.Look.outside
                    text: cell.day
                    color: {
                        switch (cell.look) {
                        case CalendarDayModel.Look.disabled:
                            return "#C8CDD4";
                        case CalendarDayModel.Look.selected:
                            return "#FFFFFF";
                        case CalendarDayModel.Look.faint:
                            return Qt.rgba(0, 0, 0, 0.12);
                        default:
                            return Theme.mainText;
                        }
                    }
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: cell.look === CalendarDayModel.Look.selected ? Font.Bold : Font.Medium
                }

                MouseArea {
                    anchors.fill: parent
                    enabled: cell.look !== CalendarDayModel.Look.disabled && cell.look !== CalendarDayModel.Look.outside
                    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: calendar.viewState.selectCell(cell.index)
                }
            }
        }
    }

    // A sideways swipe over the days turns the page, like the chevrons.
    DragHandler {
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        onActiveChanged: {
            if (active)
                return;
            if (centroid.scenePosition.x - centroid.scenePressPosition.x > 60)
                calendar.viewState.previousPage();
            else if (centroid.scenePressPosition.x - centroid.scenePosition.x > 60)
                calendar.viewState.nextPage();
        }
    }
}
