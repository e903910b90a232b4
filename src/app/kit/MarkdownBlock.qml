import QtQuick
import Quendra

// One block node of a markdown text: heading, paragraph, code, image, list or rule. Item kinds
// and unknown kinds show nothing.
Loader {
    id: block

    property var node: ({})
    property int depth: 0
    property int baseSize: 16
    property color ambientColor: Theme.mainText

    readonly property var payload: node ? node.data : undefined
    readonly property var headerColors: ["#F44336", "#FF9800", "#2196F3", "#448AFF", "#000000", "#000000"]

    sourceComponent: {
        switch (node ? node.type : "") {
        case "header": return headerBlock
        case "paragraph": return paragraphBlock
        case "code": return codeBlock
        case "image": return imageBlock
        case "ul":
        case "ol":
        case "todo": return listBlock
        case "hr": return ruleBlock
        default: return null
        }
    }

    Component {
        id: headerBlock

        MarkdownText {
            text: block.payload.text
            bold: true
            pixelSize: block.baseSize
            fontFamily: Theme.fontFamily
            color: block.headerColors[Math.max(1, Math.min(6, block.payload.level)) - 1]
            ambientColor: block.ambientColor
            verticalPadding: 4
        }
    }

    Component {
        id: paragraphBlock

        MarkdownText {
            text: block.payload
            pixelSize: block.baseSize
            fontFamily: Theme.fontFamily
            color: "#424242"
            ambientColor: block.ambientColor
            verticalPadding: 2
        }
    }

    Component {
        id: codeBlock

        Item {
            implicitHeight: box.height + 8

            Rectangle {
                id: box

                y: 4
                width: parent.width
                height: code.implicitHeight + 16
                color: "#F5F5F5"
                border.color: "#E0E0E0"
                border.width: 1
                radius: 4

                Flickable {
                    anchors.fill: parent
                    anchors.margins: 8
                    contentWidth: code.implicitWidth
                    contentHeight: code.implicitHeight
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    Text {
                        id: code

                        text: block.payload.code
                        textFormat: Text.PlainText
                        font.family: "monospace"
                        font.pixelSize: 14
                        color: block.ambientColor
                    }
                }
            }
        }
    }

    Component {
        id: imageBlock

        Item {
            // Only pictures from the network; anything else shows as its source text.
            readonly property bool networkAddress: /^https?:\/\//i.test(block.payload.src)
            readonly property bool failed: !networkAddress || picture.status === Image.Error

            implicitHeight: picture.status === Image.Ready ? picture.height : failed ? fallback.implicitHeight : 0

            Image {
                id: picture

                width: Math.min(implicitWidth, parent.width)
                height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
                source: parent.networkAddress ? block.payload.src : ""
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                visible: status === Image.Ready
            }

            Text {
                id: fallback

                width: parent.width
                visible: parent.failed
                text: "![" + block.payload.alt + "](" + block.payload.src + ")"
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                font.family: Theme.fontFamily
                font.pixelSize: block.baseSize
                color: block.ambientColor
            }
        }
    }

    Component {
        id: listBlock

        MarkdownList {
            node: block.node
            depth: block.depth
            baseSize: block.baseSize
            ambientColor: block.ambientColor
        }
    }

    Component {
        id: ruleBlock

        Item {
            implicitHeight: 20

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 1
                color: "#BDBDBD"
            }
        }
    }
}
