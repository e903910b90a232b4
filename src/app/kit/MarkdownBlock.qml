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

    // Each kind reads its block through host, as Qt 6.4's Loader cannot create bound components.
    Component {
        id: headerBlock

        MarkdownText {
            readonly property MarkdownBlock host: parent as MarkdownBlock

            text: host.payload.text
            bold: true
            pixelSize: host.baseSize
            fontFamily: Theme.fontFamily
            color: host.headerColors[Math.max(1, Math.min(6, host.payload.level)) - 1]
            ambientColor: host.ambientColor
            verticalPadding: 4
        }
    }

    Component {
        id: paragraphBlock

        MarkdownText {
            readonly property MarkdownBlock host: parent as MarkdownBlock

            text: host.payload
            pixelSize: host.baseSize
            fontFamily: Theme.fontFamily
            color: "#424242"
            ambientColor: host.ambientColor
            verticalPadding: 2
        }
    }

    Component {
        id: codeBlock

        Item {
            id: codeView

            readonly property MarkdownBlock host: parent as MarkdownBlock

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

                        text: codeView.host.payload.code
                        textFormat: Text.PlainText
                        font.family: "monospace"
                        font.pixelSize: 14
                        color: codeView.host.ambientColor
                    }
                }
            }
        }
    }

    Component {
        id: imageBlock

        Item {
            id: imageView

            readonly property MarkdownBlock host: parent as MarkdownBlock

            // Only pictures from the network; anything else shows as its source text.
            readonly property bool networkAddress: /^https?:\/\//i.test(host.payload.src)
            readonly property bool failed: !networkAddress || picture.status === Image.Error

            implicitHeight: picture.status === Image.Ready ? picture.height : failed ? fallback.implicitHeight : 0

            Image {
                id: picture

                width: Math.min(implicitWidth, parent.width)
                height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
                source: imageView.networkAddress ? imageView.host.payload.src : ""
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                visible: status === Image.Ready
            }

            Text {
                id: fallback

                width: parent.width
                visible: parent.failed
                text: "![" + imageView.host.payload.alt + "](" + imageView.host.payload.src + ")"
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                font.family: Theme.fontFamily
                font.pixelSize: imageView.host.baseSize
                color: imageView.host.ambientColor
            }
        }
    }

    Component {
        id: listBlock

        MarkdownList {
            readonly property MarkdownBlock host: parent as MarkdownBlock

            node: host.node
            depth: host.depth
            baseSize: host.baseSize
            ambientColor: host.ambientColor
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
