pragma ComponentBehavior: Bound
import QtQuick
import Quendra

// A list node: its items one under another, indented by 6 for each level of nesting. Nested
// lists are loaded lazily, since a list cannot hold itself directly.
Column {
    id: list

    property var node: ({})
    property int depth: 0
    property int baseSize: 16
    property color ambientColor: Theme.mainText

    leftPadding: 6 * depth

    Repeater {
        model: list.node && list.node.data ? list.node.data : []

        delegate: Item {
            id: row

            required property var modelData
            readonly property string kind: modelData.type
            readonly property var item: modelData.data

            width: list.width - list.leftPadding
            implicitHeight: Math.max(content.implicitHeight, marker.y + marker.height)

            Item {
                id: marker

                width: row.kind === "ol_item" ? number.implicitWidth : row.kind === "todo_item" ? 16 : 5
                height: row.kind === "ol_item" ? number.implicitHeight : width
                y: row.kind === "ul_item" ? 12
                   : row.kind === "ol_item" ? itemText.firstBaseline - number.baselineOffset
                   : itemText.firstBaseline - 14

                // bullet
                Rectangle {
                    anchors.fill: parent
                    visible: row.kind === "ul_item"
                    radius: width / 2
                    color: list.ambientColor
                }

                Text {
                    id: number

                    visible: row.kind === "ol_item"
                    text: (row.item.number !== undefined ? row.item.number : "1") + ". "
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: list.baseSize
                    color: list.ambientColor
                }

                // check box, for display only
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 2
                    visible: row.kind === "todo_item"
                    radius: 2
                    color: row.item.checked ? "#4CAF50" : "transparent"
                    border.width: row.item.checked ? 0 : 2
                    border.color: "#2196F3"

                    Text {
                        anchors.centerIn: parent
                        visible: row.item.checked === true
                        text: "\u2713"
                        color: "white"
                        font.pixelSize: 11
                        font.bold: true
                    }
                }
            }

            Column {
                id: content

                x: marker.width + 5
                width: row.width - x

                MarkdownText {
                    id: itemText

                    width: parent.width
                    text: row.item.text
                    pixelSize: list.baseSize
                    fontFamily: Theme.fontFamily
                    color: "#424242"
                    ambientColor: list.ambientColor
                    verticalPadding: 2
                }

                Repeater {
                    model: row.item.children !== undefined ? row.item.children : []

                    delegate: Loader {
                        required property var modelData

                        width: content.width
                        Component.onCompleted: setSource(Qt.resolvedUrl("MarkdownList.qml"), {
                            node: modelData,
                            depth: list.depth + 1,
                            baseSize: list.baseSize,
                            ambientColor: list.ambientColor
                        })
                    }
                }
            }
        }
    }
}
