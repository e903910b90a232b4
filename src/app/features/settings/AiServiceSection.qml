pragma ComponentBehavior: Bound
import QtQuick
import Quendra

// "AI 服务": each provider's endpoint and key (masked; only a new key is typed, never shown back),
// values set by environment variables shown read-only, which services requests go to, "测试连接"
// and "保存".
SettingSection {
    id: section

    readonly property alias aiState: aiState

    title: "AI 服务"

    AiSettingsState {
        id: aiState
    }

    Repeater {
        model: aiState.services // qmllint disable type

        delegate: Column {
            id: service

            required property AiServiceRow modelData
            required property int index

            objectName: "aiService_" + modelData.setting
            width: parent ? parent.width : 0
            topPadding: 14
            bottomPadding: 14
            spacing: 10

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.border
                visible: service.index > 0
            }

            Row {
                spacing: 10

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: service.modelData.title
                    color: Theme.mainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Bold
                }

                NeoTag {
                    objectName: "aiInUse_" + service.modelData.setting
                    anchors.verticalCenter: parent.verticalCenter
                    visible: service.modelData.inUse
                    text: "在用"
                    textColor: Theme.success
                }
            }

            NeoTextField {
                objectName: "aiUrl_" + service.modelData.setting
                width: parent.width
                label: "接口地址"
                prefixIcon: "document"
                text: service.modelData.urlText
                readOnly: service.modelData.urlLocked
                errorText: service.modelData.urlError
                onTextEdited: text => service.modelData.urlText = text
            }

            Text {
                width: parent.width
                leftPadding: 4
                objectName: "aiUrlHint_" + service.modelData.setting
                // An address may break only after a path slash, never inside a word.
                text: service.modelData.urlLocked ? service.modelData.urlNote
                                                  : "例如 " + service.modelData.urlExample.replace(/\/(?=[^\/])/g, "/\u200B")
                wrapMode: Text.Wrap
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 11
            }

            Item {
                width: parent.width
                implicitHeight: keyField.implicitHeight

                NeoTextField {
                    id: keyField

                    objectName: "aiKey_" + service.modelData.setting
                    anchors.left: parent.left
                    anchors.right: clearKey.visible ? clearKey.left : parent.right
                    anchors.rightMargin: clearKey.visible ? 10 : 0
                    label: service.modelData.hasKey && !service.modelData.removeKey ? "API 密钥（已设置，输入新密钥以替换）" : "API 密钥"
                    prefixIcon: "lock"
                    obscureText: true
                    text: service.modelData.keyText
                    readOnly: service.modelData.keyLocked
                    errorText: service.modelData.keyError
                    onTextEdited: text => service.modelData.keyText = text
                }

                NeoTextAction {
                    id: clearKey

                    objectName: "aiClearKey_" + service.modelData.setting
                    anchors.right: parent.right
                    y: 18
                    visible: service.modelData.hasKey && !service.modelData.keyLocked && !service.modelData.removeKey
                    text: "清除"
                    normalColor: Theme.error
                    tapAction: () => service.modelData.removeKey = true
                }
            }

            Text {
                objectName: "aiKeyStatus_" + service.modelData.setting
                leftPadding: 4
                text: service.modelData.keyStatus
                color: service.modelData.removeKey ? Theme.error : Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 11
            }

            Repeater {
                model: service.modelData.results

                delegate: Row {
                    id: result

                    required property var modelData

                    leftPadding: 4
                    spacing: 6

                    NeoIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: result.modelData.pending ? "clock" : result.modelData.ok ? "check-circle" : "error-outline"
                        size: 16
                        color: result.modelData.pending ? Theme.secondaryText : result.modelData.ok ? Theme.success : Theme.error
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: result.modelData.model + "：" + result.modelData.message
                        color: result.modelData.ok ? Theme.mainText : Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
        }
    }

    Text {
        objectName: "aiUsageNote"
        width: parent ? parent.width : 0
        leftPadding: 4
        topPadding: 4
        text: aiState.usageNote
        wrapMode: Text.Wrap
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }

    Row {
        x: parent ? parent.width - width : 0
        topPadding: 4
        bottomPadding: 14
        spacing: 12

        NeoButton {
            objectName: "aiTestConnection"
            text: aiState.testing ? "测试中…" : "测试连接"
            horizontalPadding: 20
            tapAction: aiState.testing ? null : () => aiState.testConnection()
        }

        NeoButton {
            objectName: "aiSave"
            text: "保存"
            horizontalPadding: 28
            color: Theme.accent
            borderColor: Theme.accent
            tapAction: aiState.dirty && !aiState.saving ? () => aiState.startSave() : null
        }
    }
}
