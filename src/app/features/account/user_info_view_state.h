#pragma once

#include "controllers/auth_controller.h"
#include "user.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace quendra {

/// The profile screen's state: the current user as of the screen's opening or its last
/// description save, and the texts the screen shows for it.
class UserInfoViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The sign-in store (`auth: AuthController`).
    Q_PROPERTY(quendra::AuthController *auth READ auth WRITE setAuth NOTIFY authChanged)
    /// The trimmed name, or "未设置".
    Q_PROPERTY(QString userName READ userName NOTIFY userChanged)
    /// The registration day on the user's clock (backend time + 8 h) as YYYY-MM-DD, or "-".
    Q_PROPERTY(QString registrationDate READ registrationDate NOTIFY userChanged)
    /// The trimmed self-description, or "暂无简介"; also what the edit sheet starts with.
    Q_PROPERTY(QString description READ description NOTIFY userChanged)

public:
    explicit UserInfoViewState(QObject *parent = nullptr);

    AuthController *auth() const { return m_auth; }
    void setAuth(AuthController *auth);

    QString userName() const;
    QString registrationDate() const;
    QString description() const;

    /// Saves text exactly as typed, then shows the current user again (started without waiting);
    /// nothing while descriptionError has a message for it.
    Q_INVOKABLE void saveDescription(const QString &text) { _saveDescription(text); }
    /// "简介太长（最多 20000 字）" once text is longer than the backend stores; empty otherwise.
    Q_INVOKABLE static QString descriptionError(const QString &text);
    /// Signs out; the sign-in store then replaces the navigation with the sign-in screen.
    Q_INVOKABLE void signOut();
    /// Takes the application-wide current user again.
    Q_INVOKABLE void reload();

    QCoro::Task<> _saveDescription(QString text);

    static QString userNameText(const std::optional<User> &user);
    static QString registrationDateText(const std::optional<User> &user);
    static QString descriptionText(const std::optional<User> &user);

Q_SIGNALS:
    void authChanged();
    void userChanged();

private:
    std::optional<User> m_user;
    QPointer<AuthController> m_auth;
};

} // namespace quendra
