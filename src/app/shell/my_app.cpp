#include "my_app.h"

#include "app_stores.h"
#include "controllers/auth_controller.h"
#include "controllers/reward_controller.h"
#include "controllers/snapshot_sync.h"
#include "controllers/store_registry.h"
#include "controllers/todo_controller.h"
#include "controllers/todo_template_controller.h"
#include "features/sync/sync_status.h"
#include "navigation/navigator.h"
#include "platform/clock.h"
#include "platform/platform_registry.h"
#include "platform/window_manager_service.h"
#include "sync/change_feed.h"

#include <QJSEngine>

namespace quendra {

namespace {
MyApp *g_app = nullptr;
}

MyApp::MyApp(QObject *parent)
    : QObject(parent)
{
    auto *made = new AppStores(this);
    m_stores = made;
    new SyncStatus(made->outbox, this);
    auto &stores = StoreRegistry::instance();
    m_auth = stores.put(made->auth);
    m_todos = stores.put(made->todos);
    stores.put(made->rewards);
    stores.put(made->templates);
    g_app = this;

    // Signing out also replaces the whole navigation stack with a fresh sign-in gate.
    connect(m_auth, &AuthController::loggedOut, &Navigator::instance(), &Navigator::replaceAllWithLogin);
    connect(m_auth, &AuthController::isLoggedInChanged, this, [this] {
        Q_EMIT showHomeChanged();
        evaluateGate();
    });
    connect(m_auth, &AuthController::storedTokenReadChanged, this, [this] {
        if (!m_showingCachedAccount)
            return;
        m_showingCachedAccount = false;
        // The cached account's token is gone: whoever signs in next must not see its tasks.
        if (!m_auth->isLoggedIn() && m_stores) {
            m_stores->hideAccount();
            m_cacheLoading = false;
            m_cacheLoaded = false;
            m_freshRequested = false;
        }
        Q_EMIT showHomeChanged();
        evaluateGate();
    });
    connect(m_auth, &AuthController::loggedOut, this, [this] {
        m_cacheLoading = false;
        m_cacheLoaded = false;
        m_freshRequested = false;
    });
}

MyApp &MyApp::instance()
{
    Q_ASSERT(g_app);
    return *g_app;
}

MyApp *MyApp::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(g_app, QJSEngine::CppOwnership);
    return g_app;
}

void MyApp::start()
{
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, &MyApp::didChangeAppLifecycleState);
    m_lastResume = Clock::instance().now();
    if (m_stores)
        m_stores->feed->start();
    // Only the cache of the account the stored token belongs to.
    m_showingCachedAccount = !m_auth->storedTokenRead() && SnapshotSync::hasCachedAccount()
        && !m_auth->accountName().isEmpty() && SnapshotSync::cachedAccountName() == m_auth->accountName();
    evaluateGate();
}

void MyApp::didChangeAppLifecycleState(AppLifecycle::State state)
{
    if (state != AppLifecycle::State::resumed)
        return;
    const DateTime now = Clock::instance().now();
    // Whole seconds, so 59.9 s away does not refresh; with nobody signed in there is nothing to
    // refresh, and a request without a token would only fail.
    if (showHome() && m_lastResume && m_lastResume->usecsTo(now) / 1'000'000 > 59)
        refreshData();
    m_lastResume = now;
}

QCoro::Task<> MyApp::refreshData()
{
    co_await m_todos->catchUp();
}

bool MyApp::showHome() const
{
    return m_auth && (m_auth->isLoggedIn() || m_showingCachedAccount);
}

void MyApp::evaluateGate()
{
    if (!showHome())
        return;
    auto *wm = PlatformRegistry::instance().lookup<WindowManagerService>(channel::windowManager);
    if (wm)
        wm->afterNextFrame(this, [this] { loadSnapshots(); });
    else
        loadSnapshots();
}

QCoro::Task<> MyApp::loadSnapshots()
{
    // Called again once the token is known: the cache shows once, then the fresh data is asked
    // for once, never before the cache is in (it would be overwritten by older data).
    QPointer<MyApp> self(this);
    if (!m_cacheLoaded) {
        if (m_cacheLoading)
            co_return; // the call under way asks for the fresh data when the cache is in
        m_cacheLoading = true;
        co_await m_todos->fetchLocal();
        if (!self)
            co_return;
        m_cacheLoading = false;
        m_cacheLoaded = true;
    }
    if (m_todos && m_auth && m_auth->isLoggedIn() && !m_freshRequested) {
        m_freshRequested = true;
        m_todos->catchUp();
    }
}

} // namespace quendra
