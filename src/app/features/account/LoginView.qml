import QtQuick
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

    CredentialsForm {
        anchors.fill: parent
        icon: "bolt"
        title: "欢迎回来"
        subtitle: "登录以继续使用 Quendra"
        firstField: userName
        buttonName: "loginButton"
        buttonLabel: "登录"
        buttonAction: () => viewState.signIn()
        busy: viewState.busy
        succeeded: viewState.succeeded
        question: "还没有账号？ "
        answerName: "openRegisterAction"
        answerText: "立即注册"
        answerAction: () => viewState.openRegistration()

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
    }
}
