import QtQuick
import QtQuick.Controls
import Quendra

// The registration screen, opened on top of the sign-in screen: user name, password and its
// confirmation on a card, the registration button, and the way back.
Item {
    id: view

    objectName: "registerView"

    RegisterViewState {
        id: viewState

        auth: AuthController
    }

    // Title bar without title: only the way back.
    Item {
        id: titleBar

        width: parent.width
        height: 64
        z: 1

        NeoIconButton {
            objectName: "registerBackButton"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow-back"
            tapAction: () => viewState.close()
        }
    }

    Flickable {
        id: scroll

        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column

            width: Math.min(scroll.width - 40, 420)
            x: (scroll.width - width) / 2
            y: (scroll.contentHeight - implicitHeight) / 2
            spacing: 24

            NeoSurface {
                width: parent.width
                radius: 24
                padding: 24

                Column {
                    width: parent.width
                    spacing: 16

                    Row {
                        spacing: 14

                        RaisedBadge {
                            icon: "person-add"
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "创建账号"
                            color: Theme.mainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 24
                            font.weight: Font.Bold
                        }
                    }

                    Text {
                        width: parent.width
                        text: "注册以开始使用"
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }

                    Item {
                        width: 1
                        height: 4
                    }

                    NeoTextField {
                        id: userName

                        objectName: "registerUserName"
                        width: parent.width
                        label: "用户名"
                        prefixIcon: "person"
                        onTextChanged: viewState.userName = text
                        // Enter submits once the later fields are filled, else moves on.
                        onAccepted: password.text !== "" && confirmation.text !== "" ? viewState.submit() : password.forceInputFocus()
                    }

                    NeoTextField {
                        id: password

                        objectName: "registerPassword"
                        width: parent.width
                        label: "密码"
                        prefixIcon: "lock"
                        obscureText: true
                        onTextChanged: viewState.password = text
                        onAccepted: confirmation.text !== "" ? viewState.submit() : confirmation.forceInputFocus()
                    }

                    NeoTextField {
                        id: confirmation

                        objectName: "registerConfirmation"
                        width: parent.width
                        label: "确认密码"
                        prefixIcon: "lock-clock"
                        obscureText: true
                        errorText: viewState.mismatchError
                        onTextChanged: viewState.confirmation = text
                        onAccepted: viewState.submit()
                    }

                    Item {
                        width: 1
                        height: 4
                    }

                    ThreeStateButton {
                        objectName: "registerButton"
                        width: parent.width
                        label: "注册"
                        busy: viewState.busy
                        succeeded: viewState.succeeded
                        action: () => viewState.submit()
                    }
                }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter

                Text {
                    text: "已有账号？ "
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }

                NeoTextAction {
                    objectName: "backToLoginAction"
                    text: "直接登录"
                    tapAction: () => viewState.close()
                }
            }
        }
    }

    // The keyboard starts in the user name field, once the screen is in the window.
    Timer {
        interval: 0
        running: true
        onTriggered: userName.forceInputFocus()
    }
}
