#pragma once

#include "controllers/auth_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The sign-in screen's state: the two inputs and the sign-in button's busy and succeeded states.
class LoginViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The sign-in store (`auth: AuthController`).
    Q_PROPERTY(quendra::AuthController *auth READ auth WRITE setAuth NOTIFY authChanged)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY userNameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    /// A sign-in request is running: the button shows a spinner and takes no taps.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    /// The last sign-in succeeded: the button shows a tick.
    Q_PROPERTY(bool succeeded READ succeeded NOTIFY succeededChanged)

public:
    /// How long the tick shows before the home screen opens.
    static constexpr int kSuccessPauseMs = 500;

    explicit LoginViewState(QObject *parent = nullptr);

    AuthController *auth() const { return m_auth; }
    void setAuth(AuthController *auth);

    QString userName() const { return m_userName; }
    void setUserName(const QString &name);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    bool busy() const { return m_busy; }
    bool succeeded() const { return m_succeeded; }

    /// The sign-in button: started without waiting.
    Q_INVOKABLE void signIn() { _handleLogin(); }
    /// Opens the registration screen on top.
    Q_INVOKABLE void openRegistration();

    /// Checks the inputs, signs in, tells the user of a failure and, after a success, opens the
    /// home screen if this screen is still there.
    QCoro::Task<> _handleLogin();

Q_SIGNALS:
    void authChanged();
    void userNameChanged();
    void passwordChanged();
    void busyChanged();
    void succeededChanged();

private:
    void setBusy(bool busy);
    void setSucceeded(bool succeeded);

    QString m_userName;
    QString m_password;
    bool m_busy = false;
    bool m_succeeded = false;
    QPointer<AuthController> m_auth;
};

} // namespace quendra
