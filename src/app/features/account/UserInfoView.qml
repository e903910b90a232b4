pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendra

// The profile screen: name and registration date, the self-description the AI decomposition
// reads (editable in a sheet), and sign-out fixed at the bottom.
Item {
    id: view

    objectName: "userInfoView"

    component InfoRow: Item {
        id: infoRow

        property string icon
        property string label
        property string value
        property string valueObjectName

        width: parent ? parent.width : 0
        implicitHeight: 44

        NeoIcon {
            id: rowIcon

            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            name: infoRow.icon
            size: 20
            color: Theme.secondaryText
        }

        Text {
            id: rowLabel

            anchors.left: rowIcon.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: infoRow.label
            color: Theme.mainText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.Medium
        }

        Text {
            objectName: infoRow.valueObjectName
            anchors.right: parent.right
            anchors.left: rowLabel.right
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: infoRow.value
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            elide: Text.ElideRight
        }
    }

    UserInfoViewState {
        id: viewState

        auth: AuthController
    }

    Flickable {
        id: scroll

        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column

            width: Math.min(scroll.width - 40, 560)
            x: (scroll.width - width) / 2
            y: 20
            spacing: 20

            // Header: a round back button and the title.
            Row {
                spacing: 14

                NeoButton {
                    objectName: "userInfoBackButton"
                    accessibleName: "返回"
                    width: 44
                    height: 44
                    radius: 22
                    padding: 0
                    icon: "arrow-back"
                    textColor: Theme.mainText
                    tapAction: () => Navigator.closeTopLayer()
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "个人信息"
                    color: Theme.mainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 22
                    font.weight: Font.Bold
                }
            }

            NeoSurface {
                width: parent.width
                radius: 20
                padding: 20
                verticalPadding: 8

                Column {
                    width: parent.width

                    InfoRow {
                        icon: "person"
                        label: "用户名"
                        value: viewState.userName
                        valueObjectName: "userInfoName"
                    }

                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Theme.border
                    }

                    InfoRow {
                        icon: "calendar"
                        label: "注册日期"
                        value: viewState.registrationDate
                        valueObjectName: "userInfoRegistrationDate"
                    }
                }
            }

            NeoSurface {
                width: parent.width
                radius: 20
                padding: 20

                Column {
                    width: parent.width
                    spacing: 12

                    Item {
                        width: parent.width
                        implicitHeight: editButton.implicitHeight

                        NeoIcon {
                            id: documentIcon

                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            name: "document"
                            size: 20
                            color: Theme.secondaryText
                        }

                        Text {
                            anchors.left: documentIcon.right
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: "个人简介"
                            color: Theme.mainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.Medium
                        }

                        NeoButton {
                            id: editButton

                            objectName: "editDescriptionButton"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            horizontalPadding: 14
                            verticalPadding: 6
                            radius: 10
                            text: "编辑"
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            tapAction: () => descriptionSheet.openWith(viewState.description)
                        }
                    }

                    Row {
                        width: parent.width
                        spacing: 8

                        NeoIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "info-outline"
                            size: 16
                            color: Theme.accent
                        }

                        Text {
                            width: parent.width - 24
                            anchors.verticalCenter: parent.verticalCenter
                            text: "填写个人简介，能让AI更好的分解您的任务"
                            color: Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            wrapMode: Text.Wrap
                        }
                    }

                    Text {
                        objectName: "userInfoDescription"
                        width: parent.width
                        text: viewState.description
                        color: Theme.mainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        lineHeight: 1.25
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }

    Item {
        id: footer

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: signOutButton.height + 40

        ThreeStateButton {
            id: signOutButton

            objectName: "signOutButton"
            width: Math.min(parent.width - 40, 560)
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 12
            label: "退出登录"
            action: () => viewState.signOut()
        }
    }

    NeoSheet {
        id: descriptionSheet

        function openWith(text) {
            descriptionInput.text = text;
            open();
            descriptionInput.forceActiveFocus();
            descriptionInput.cursorPosition = descriptionInput.length;
        }

        objectName: "descriptionSheet"
        title: "个人简介"
        showCloseButton: false

        Column {
            width: parent.width
            spacing: 16

            NeoSurface {
                width: parent.width
                radius: 14
                padding: 14
                shadow: true

                ScrollView {
                    id: inputScroll

                    width: parent.width
                    // One to three lines, then it scrolls.
                    height: Math.min(Math.max(descriptionInput.implicitHeight, lineMetrics.height), 3 * lineMetrics.height + 4)
                    implicitHeight: height

                    TextArea {
                        id: descriptionInput

                        objectName: "descriptionInput"
                        padding: 0
                        background: null
                        wrapMode: TextEdit.Wrap
                        color: Theme.mainText
                        placeholderText: "我的职业是xxx，我平时的工作内容是xxx,我希望AI在分解任务时更加有趣和生动不要呆板"
                        placeholderTextColor: Theme.secondaryText
                        selectionColor: Theme.withAlpha(Theme.accent, 0.35)
                        selectedTextColor: Theme.mainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                    }
                }

                FontMetrics {
                    id: lineMetrics

                    font: descriptionInput.font
                }
            }

            Text {
                id: descriptionError

                objectName: "descriptionError"
                width: parent.width
                leftPadding: 4
                text: viewState.descriptionError(descriptionInput.text)
                visible: text !== ""
                color: Theme.error
                font.family: Theme.fontFamily
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }

            Row {
                anchors.right: parent.right
                spacing: 24

                NeoTextAction {
                    objectName: "descriptionCancel"
                    text: "取消"
                    normalColor: Theme.secondaryText
                    tapAction: () => descriptionSheet.close()
                }

                NeoTextAction {
                    objectName: "descriptionSave"
                    text: "保存"
                    normalColor: Theme.accent
                    tapAction: descriptionError.text !== "" ? null : () => {
                        viewState.saveDescription(descriptionInput.text);
                        descriptionSheet.close();
                    }
                }
            }
        }
    }
}
