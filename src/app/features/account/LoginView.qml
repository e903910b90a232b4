import QtQuick
import QtQuick.Controls
import Quendra

// The sign-in screen: user name and password on a card, the sign-in button, and the way to the
// registration screen. Centred and scrollable.
Item {
    id: view

    objectName: "loginView"

    LoginViewState {
        id: viewState

        auth: AuthController
    }

    Flickable {
        id: scroll

        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 64)
        boundsBehavior: Flickable.StopAtBounds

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
                            icon: "bolt"
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "欢迎回来"
                            color: Theme.mainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 24
                            font.weight: Font.Bold
                        }
                    }

                    Text {
                        width: parent.width
                        text: "登录以继续使用 Quendra"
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

                        objectName: "loginUserName"
                        width: parent.width
                        label: "用户名"
                        prefixIcon: "person"
                        onTextChanged: viewState.userName = text
                        // Enter signs in once a password is there, else moves on to it.
                        onAccepted: password.text !== "" ? viewState.signIn() : password.forceInputFocus()
                    }

                    NeoTextField {
                        id: password

                        objectName: "loginPassword"
                        width: parent.width
                        label: "密码"
                        prefixIcon: "lock"
                        obscureText: true
                        onTextChanged: viewState.password = text
                        onAccepted: viewState.signIn()
                    }

                    Item {
                        width: 1
                        height: 4
                    }

                    ThreeStateButton {
                        objectName: "loginButton"
                        width: parent.width
                        label: "登录"
                        busy: viewState.busy
                        succeeded: viewState.succeeded
                        action: () => viewState.signIn()
                    }
                }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter

                Text {
                    text: "还没有账号？ "
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }

                NeoTextAction {
                    objectName: "openRegisterAction"
                    text: "立即注册"
                    tapAction: () => viewState.openRegistration()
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
