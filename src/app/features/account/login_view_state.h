#pragma once

#include "credentials_form_state.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The sign-in screen's state: the two inputs and the sign-in button's busy and succeeded states.
class LoginViewState : public quendra::CredentialsFormState
{
    Q_OBJECT
    QML_ELEMENT

public:
    /// How long the tick shows before the home screen opens.
    static constexpr int kSuccessPauseMs = 500;

    explicit LoginViewState(QObject *parent = nullptr);

    /// The sign-in button: started without waiting.
    Q_INVOKABLE void signIn() { _handleLogin(); }
    /// Opens the registration screen on top.
    Q_INVOKABLE void openRegistration();

    /// Checks the inputs, signs in, tells the user of a failure and, after a success, opens the
    /// home screen if this screen is still there.
    QCoro::Task<> _handleLogin();
};

} // namespace quendra
