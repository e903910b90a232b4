#pragma once

#include "date_time.h"
#include "platform/app_lifecycle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace quendra {

class AuthController;
class TodoController;

/// The root application state: registers the stores, refreshes on resume and drives the sign-in
/// gate between the sign-in screen and the home screen.
class MyApp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool showHome READ showHome NOTIFY showHomeChanged)
    Q_PROPERTY(bool showLogin READ showLogin NOTIFY showLoginChanged)

public:
    /// Creation: registers AuthController, TodoController, RewardController and
    /// TodoTemplateController, in this order. Not default-constructible on purpose: Qt 6.4 would
    /// build QML's MyApp with the default constructor instead of create(), a second root.
    explicit MyApp(QObject *parent);
    static MyApp &instance();
    static MyApp *create(QQmlEngine *, QJSEngine *);

    /// Registers for lifecycle events and records the start time as the last resume.
    void start();
    void didChangeAppLifecycleState(AppLifecycle::State state);
    QCoro::Task<> refreshData();

    /// The gate: the home screen while signed in, the sign-in screen otherwise.
    bool showHome() const;
    /// The sign-in screen, once the keyring has said there is no stored token (or has kept
    /// quiet for kStoredTokenWaitMs): a signed-in user never sees it flash by on the way home.
    bool showLogin() const;
    static constexpr int kStoredTokenWaitMs = 1500;

Q_SIGNALS:
    void showHomeChanged();
    void showLoginChanged();

private:
    void evaluateGate();
    QCoro::Task<> loadSnapshots();

    QPointer<AuthController> m_auth;
    QPointer<TodoController> m_todos;
    std::optional<DateTime> m_lastResume;
    bool m_storedTokenWaitOver = false;
};

} // namespace quendra
