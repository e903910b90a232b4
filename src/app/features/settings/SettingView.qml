pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// The settings screen: every control writes its preference at once and the screens that depend
// on it follow; the AI services' endpoints and keys are set here too.
Item {
    id: view

    readonly property alias settingState: settingState

    objectName: "settingView"
    focus: true
    Keys.onEscapePressed: Navigator.pop()
    StackView.onActivated: forceActiveFocus()

    SettingViewState {
        id: settingState

        store: TodoController
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    Item {
        id: appBar

        anchors.left: parent.left
        anchors.right: parent.right
        height: 64

        NeoIconButton {
            objectName: "settingBack"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow-back"
            color: "transparent"
            borderColor: "transparent"
            shadow: false
            tapAction: () => Navigator.pop()
        }

        Text {
            anchors.centerIn: parent
            text: "设置"
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.Bold
        }
    }

    Flickable {
        id: scroll

        objectName: "settingScroll"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column

            width: Math.min(scroll.width - 32, 640)
            x: (scroll.width - width) / 2
            y: 4
            spacing: 20

            SettingSection {
                width: parent.width
                title: "专注与反馈"

                SettingSwitchRow {
                    switchObjectName: "switchVibration"
                    title: "震动反馈"
                    subtitle: "完成任务或操作时的触感反馈"
                    checked: AppSettings.vibrationEnabled
                    onToggled: on => settingState.setVibrationEnabled(on)
                }
                SettingDivider {}
                SettingSwitchRow {
                    switchObjectName: "switchConfetti"
                    title: "礼花效果"
                    subtitle: "完成任务时的视觉庆祝特效"
                    checked: AppSettings.confettiEnabled
                    onToggled: on => settingState.setConfettiEnabled(on)
                }
                SettingDivider {}
                SettingSwitchRow {
                    switchObjectName: "switchAutoRead"
                    title: "自动朗读任务"
                    subtitle: "进入专注模式时自动播报任务名称"
                    checked: AppSettings.autoReadTask
                    onToggled: on => settingState.setAutoReadTask(on)
                }
                SettingDivider {}
                SettingSwitchRow {
                    switchObjectName: "switchMinimal"
                    title: "极简模式"
                    subtitle: "隐藏启动标签，首页默认显示清单"
                    checked: AppSettings.minimalMode
                    onToggled: on => settingState.setMinimalMode(on)
                }
            }

            SettingSection {
                width: parent.width
                title: "仪表盘显示"

                SettingSwitchRow {
                    switchObjectName: "switchShowTimer"
                    title: "时间点工具"
                    subtitle: "显示当前时间"
                    checked: AppSettings.showTimer
                    onToggled: on => settingState.setShowTimer(on)
                }
                SettingDivider {
                    visible: AppSettings.showTimer
                }
                SettingSwitchRow {
                    objectName: "row24Hours"
                    switchObjectName: "switch24Hours"
                    visible: AppSettings.showTimer
                    title: "24小时制"
                    subtitle: "开启后显示全天刻度，关闭则显示8-23点"
                    checked: AppSettings.showTimer24Hours
                    onToggled: on => settingState.setShowTimer24Hours(on)
                }
                SettingDivider {}
                SettingSwitchRow {
                    switchObjectName: "switchHourCount"
                    title: "每小时完成统计"
                    subtitle: "显示每小时完成任务数的小组件"
                    checked: AppSettings.showHourCount
                    onToggled: on => settingState.setShowHourCount(on)
                }
                SettingDivider {}
                Column {
                    width: parent.width
                    topPadding: 12
                    bottomPadding: 8
                    spacing: 3

                    Text {
                        text: "提示显示方式"
                        color: Theme.mainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.Medium
                    }

                    Text {
                        width: parent.width
                        text: "选择首页横幅提示，或启动时全屏提示"
                        wrapMode: Text.Wrap
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }

                    NeoRadioButton {
                        objectName: "radioBanner"
                        leftPadding: 0
                        text: "首页横幅提示"
                        checked: settingState.bannerTips
                        onToggled: settingState.chooseBannerTips()
                    }

                    NeoRadioButton {
                        objectName: "radioFullscreen"
                        leftPadding: 0
                        text: "启动时全屏提示"
                        checked: !settingState.bannerTips
                        onToggled: settingState.chooseFullscreenTips()
                    }
                }
            }

            SettingSection {
                width: parent.width
                title: "高级配置"

                Item {
                    width: parent.width
                    implicitHeight: Math.max(costTexts.implicitHeight, costField.height) + 24

                    Column {
                        id: costTexts

                        anchors.left: parent.left
                        anchors.right: costField.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 3

                        Text {
                            text: "抽奖单次消耗"
                            color: Theme.mainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.Medium
                        }

                        Text {
                            objectName: "lotteryPointsSubtitle"
                            text: settingState.lotteryPointsSubtitle
                            color: Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }

                        Text {
                            objectName: "lotteryPointsError"
                            width: parent.width
                            text: settingState.lotteryPointsError
                            visible: text !== ""
                            color: Theme.error
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            wrapMode: Text.Wrap
                        }
                    }

                    TextField {
                        id: costField

                        objectName: "lotteryPointsField"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 88
                        height: 38
                        horizontalAlignment: TextInput.AlignHCenter
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        placeholderText: settingState.lotteryPointsHint
                        placeholderTextColor: "#94A3B8"
                        color: Theme.mainText
                        selectionColor: Theme.withAlpha(Theme.accent, 0.35)
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        onTextEdited: settingState.lotteryPointsEdited(text)

                        background: Rectangle {
                            radius: 10
                            color: Theme.windowBackground
                            border.width: costField.activeFocus ? 2 : 1
                            border.color: costField.activeFocus ? Theme.accent : Theme.border
                        }
                    }
                }
            }

            AiServiceSection {
                width: parent.width
            }

            Text {
                objectName: "settingFooter"
                width: parent.width
                topPadding: 8
                horizontalAlignment: Text.AlignHCenter
                text: "Quendra"
                color: "#94A3B8"
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }
}
