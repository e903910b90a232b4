import QtQuick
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

    CredentialsForm {
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        margin: 48
        icon: "person-add"
        title: "创建账号"
        subtitle: "注册以开始使用"
        firstField: userName
        buttonName: "registerButton"
        buttonLabel: "注册"
        buttonAction: () => viewState.submit()
        busy: viewState.busy
        succeeded: viewState.succeeded
        question: "已有账号？ "
        answerName: "backToLoginAction"
        answerText: "直接登录"
        answerAction: () => viewState.close()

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
    }
}
