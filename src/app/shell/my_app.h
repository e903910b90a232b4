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

class AppStores;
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

    /// The gate: the home screen while signed in, the sign-in screen otherwise. When the last run
    /// left an account's snapshot, its home shows from the cache while the keyring is asked for
    /// the token (requests wait for the answer); the sign-in screen follows only if there is none.
    bool showHome() const;

Q_SIGNALS:
    void showHomeChanged();

private:
    void evaluateGate();
    QCoro::Task<> loadSnapshots();

    QPointer<AppStores> m_stores;
    QPointer<AuthController> m_auth;
    QPointer<TodoController> m_todos;
    std::optional<DateTime> m_lastResume;
    bool m_showingCachedAccount = false;
    bool m_cacheLoading = false;
    bool m_cacheLoaded = false;
    bool m_freshRequested = false;
};

} // namespace quendra
