import QtQuick
import Quendra

// The start page's dashboard: the quarter-hour grid and/or today's completions per hour, as
// the preferences say; nothing at all when both are off.
NeoSurface {
    id: card

    readonly property bool showTimer: AppSettings.showTimer
    readonly property bool showHourCount: AppSettings.showHourCount

    objectName: "dashboardCard"
    visible: showTimer || showHourCount
    radius: 20
    padding: 16

    Column {
        width: parent.width
        spacing: 14

        Loader {
            objectName: "timeGridLoader"
            anchors.horizontalCenter: parent.horizontalCenter
            width: item ? Math.min(parent.width, (item as Item).implicitWidth) : 0
            height: item ? (item as Item).implicitHeight : 0
            active: card.showTimer
            visible: active

            sourceComponent: TimeGridWidget {
                objectName: "timeGrid"
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.border
            visible: card.showTimer && card.showHourCount
        }

        Loader {
            objectName: "hourlyChartLoader"
            width: parent.width
            height: item ? (item as Item).implicitHeight : 0
            active: card.showHourCount
            visible: active

            sourceComponent: HourlyTaskChart {
                objectName: "hourlyChart"
                store: TodoController
            }
        }
    }
}
