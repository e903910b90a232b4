#pragma once

#include <QCoroTask>
#include <QObject>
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
    /// The name this run signed in with; empty when the token came from the keyring.
    QString accountName() const { return m_accountName; }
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

private:
    void setToken(const QString &token);
    void setLoggedIn(bool loggedIn);
    void setLastErrorWasNetwork(bool network);
    void setStoredTokenRead();

    bool m_isLoggedIn = false;
    bool m_lastErrorWasNetwork = false;
    bool m_storedTokenRead = false;
    QString m_token;
    QString m_accountName;
};

} // namespace quendra
