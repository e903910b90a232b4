#pragma once

#include "controllers/auth_controller.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// What the sign-in and registration screens share: the sign-in store, the user name and password
/// inputs, and the button's busy and succeeded states.
class CredentialsFormState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    /// The sign-in store (`auth: AuthController`).
    Q_PROPERTY(quendra::AuthController *auth READ auth WRITE setAuth NOTIFY authChanged)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY userNameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    /// A request is running: the button shows a spinner and takes no taps.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    /// The last request succeeded: the button shows a tick.
    Q_PROPERTY(bool succeeded READ succeeded NOTIFY succeededChanged)

public:
    explicit CredentialsFormState(QObject *parent = nullptr);

    AuthController *auth() const { return m_auth; }
    void setAuth(AuthController *auth);

    QString userName() const { return m_userName; }
    void setUserName(const QString &name);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    bool busy() const { return m_busy; }
    bool succeeded() const { return m_succeeded; }

Q_SIGNALS:
    void authChanged();
    void userNameChanged();
    void passwordChanged();
    void busyChanged();
    void succeededChanged();

protected:
    /// Called when the password changed, before passwordChanged.
    virtual void passwordEdited() { }

    void setBusy(bool busy);
    void setSucceeded(bool succeeded);

private:
    QString m_userName;
    QString m_password;
    bool m_busy = false;
    bool m_succeeded = false;
    QPointer<AuthController> m_auth;
};

} // namespace quendra
