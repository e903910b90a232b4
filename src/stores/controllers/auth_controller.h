#pragma once

#include "sync/change_outbox.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// The sign-in state: the bearer token every backend request carries and whether one is held;
/// sign-in, registration, sign-out and the self-description.
class AuthController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY isLoggedInChanged)
    Q_PROPERTY(bool lastErrorWasNetwork READ lastErrorWasNetwork NOTIFY lastErrorWasNetworkChanged)
    Q_PROPERTY(bool storedTokenRead READ storedTokenRead NOTIFY storedTokenReadChanged)

public:
    // No default argument: Qt 6.4 builds a QML singleton with the default constructor when there
    // is one, ignoring create(), and QML would get a second, empty store.
    explicit AuthController(QObject *parent);
    static AuthController *create(QQmlEngine *, QJSEngine *);

    /// Start hook, run when the store is registered: reads the stored token, not waited for.
    void onInit();

    bool isLoggedIn() const { return m_isLoggedIn; }
    /// Whether the start's question to the keyring for a stored token is settled: answered either
    /// way, or made moot by a sign-in. Requests that carry the token wait for it.
    bool storedTokenRead() const { return m_storedTokenRead; }
    QString token() const { return m_token; }
    /// The name of the signed-in account: the one signed in with, kept in the preferences for the
    /// next start; empty while nobody is signed in.
    QString accountName() const { return m_accountName; }
    /// Learns the account's name from its snapshot where the preferences did not know it (an
    /// account signed in before the name was kept).
    void adoptAccountName(const QString &name);
    /// Where the self-description change is recorded.
    void setOutbox(ChangeOutbox *outbox) { m_outbox = outbox; }
    /// Whether the last sign-in, registration or description update failed for want of an
    /// answer (no connection) rather than being refused.
    bool lastErrorWasNetwork() const { return m_lastErrorWasNetwork; }

    QCoro::Task<> checkLoginStatus();
    QCoro::Task<bool> login(QString name, QString password);
    QCoro::Task<bool> registerUser(QString name, QString password);
    QCoro::Task<> logout();
    QCoro::Task<bool> updateUserDescription(QString text);

Q_SIGNALS:
    void isLoggedInChanged();
    void tokenChanged();
    void lastErrorWasNetworkChanged();
    void storedTokenReadChanged();
    /// Sign-out finished: the other stores forget the account, then the navigation returns to
    /// the sign-in screen.
    void loggedOut();
    void accountNameChanged();

private:
    void setToken(const QString &token);
    void setLoggedIn(bool loggedIn);
    void setLastErrorWasNetwork(bool network);
    void setStoredTokenRead();
    void setAccountName(const QString &name);

    QPointer<ChangeOutbox> m_outbox;
    bool m_isLoggedIn = false;
    bool m_lastErrorWasNetwork = false;
    bool m_storedTokenRead = false;
    QString m_token;
    QString m_accountName;
};

} // namespace quendra
