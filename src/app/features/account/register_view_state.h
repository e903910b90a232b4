#pragma once

#include "controllers/auth_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The registration screen's state: three inputs, the button's busy and succeeded states and the
/// password mismatch error. Declared inside the screen's root item, which it closes on success.
class RegisterViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The sign-in store (`auth: AuthController`).
    Q_PROPERTY(quendra::AuthController *auth READ auth WRITE setAuth NOTIFY authChanged)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY userNameChanged)
    /// Changing either password clears the mismatch error.
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY confirmationChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool succeeded READ succeeded NOTIFY succeededChanged)
    /// Shown under the confirmation input; empty for none.
    Q_PROPERTY(QString mismatchError READ mismatchError NOTIFY mismatchErrorChanged)

public:
    /// The pause before the request is sent.
    static constexpr int kPauseMs = 1000;
    /// From closing the screen to the success notice.
    static constexpr int kNoticeDelayMs = 100;

    explicit RegisterViewState(QObject *parent = nullptr);

    AuthController *auth() const { return m_auth; }
    void setAuth(AuthController *auth);

    QString userName() const { return m_userName; }
    void setUserName(const QString &name);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    QString confirmation() const { return m_confirmation; }
    void setConfirmation(const QString &confirmation);
    bool busy() const { return m_busy; }
    bool succeeded() const { return m_succeeded; }
    QString mismatchError() const { return m_mismatchError; }

    /// The registration button: started without waiting.
    Q_INVOKABLE void submit() { _handleRegister(); }
    /// Closes the registration screen (back to the sign-in screen).
    Q_INVOKABLE void close();

    QCoro::Task<> _handleRegister();

Q_SIGNALS:
    void authChanged();
    void userNameChanged();
    void passwordChanged();
    void confirmationChanged();
    void busyChanged();
    void succeededChanged();
    void mismatchErrorChanged();

private:
    void setBusy(bool busy);
    void setSucceeded(bool succeeded);
    void setMismatchError(const QString &error);

    QString m_userName;
    QString m_password;
    QString m_confirmation;
    bool m_busy = false;
    bool m_succeeded = false;
    QString m_mismatchError;
    QPointer<AuthController> m_auth;
};

} // namespace quendra
