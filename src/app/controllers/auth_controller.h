#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// The sign-in state: the bearer token and whether one is held.
class AuthController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY isLoggedInChanged)

public:
    explicit AuthController(QObject *parent = nullptr);
    static AuthController *create(QQmlEngine *, QJSEngine *);

    /// Start hook, run when the store is registered: reads the stored token, not waited for.
    void onInit();

    bool isLoggedIn() const { return m_isLoggedIn; }
    QString token() const { return m_token; }

    QCoro::Task<> checkLoginStatus();

Q_SIGNALS:
    void isLoggedInChanged();
    void tokenChanged();

protected:
    void setToken(const QString &token);
    void setLoggedIn(bool loggedIn);

private:
    bool m_isLoggedIn = false;
    QString m_token;
};

} // namespace quendra
