/*
 * Builds the app's stores, then steers between sign-in and home from the signed-in state. The
 * constructor wires the auth signals, and start() must follow to hook up lifecycle events and run
 * the gate for a user who is already signed in. Later sign-in changes end in evaluateGate() too,
 * which has the local to-dos loaded before the full fetch begins.
 */
#include "my_app.h"

#include "app_stores.h"
#include "controllers/auth_controller.h"
#include "controllers/reward_controller.h"
#include "controllers/store_registry.h"
#include "controllers/todo_controller.h"
#include "controllers/todo_template_controller.h"
#include "navigation/navigator.h"
#include "platform/clock.h"
#include "platform/platform_registry.h"
#include "platform/window_manager_service.h"

#include <QJSEngine>

namespace quendra {

namespace {
MyApp *g_app = nullptr;
}

MyApp::MyApp(QObject *parent)
    : QObject(parent)
{
    auto *made = new AppStores(this);
    auto &stores = StoreRegistry::instance();
    m_auth = stores.put(made->auth);
    m_todos = stores.put(made->todos);
    stores.put(made->rewards);
    stores.put(made->templates);
    // instance() and create() hand out this pointer, so the object must be built before either is
    // called.
    g_app = this;

    // Signing out also replaces the whole navigation stack with a fresh sign-in gate.
    connect(m_auth, &AuthController::loggedOut, &Navigator::instance(), &Navigator::replaceAllWithLogin);
    connect(m_auth, &AuthController::isLoggedInChanged, this, [this] {
        Q_EMIT showHomeChanged();
        Q_EMIT showLoginChanged();
        evaluateGate();
    });
    connect(m_auth, &AuthController::storedTokenReadChanged, this, &MyApp::showLoginChanged);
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
    // Counting from start keeps a first resume within the next minute from fetching again.
    m_lastResume = Clock::instance().now();
    if (!m_auth->storedTokenRead()) {
        // A keyring waiting for its unlock password must not hold the window empty.
        Timer *wait = Clock::instance().createTimer(this);
        connect(wait, &Timer::timeout, this, [this, wait] {
            wait->deleteLater();
            m_storedTokenWaitOver = true;
            Q_EMIT showLoginChanged();
        });
        wait->start(kStoredTokenWaitMs);
    }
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
    // Moves on even when nothing was refreshed: resumes 40 s and 80 s after start are each
    // measured as 40 s, so neither refreshes.
    m_lastResume = now;
}

QCoro::Task<> MyApp::refreshData()
{
    co_await m_todos->fetchAllTodos();
}

bool MyApp::showHome() const
{
    return m_auth && m_auth->isLoggedIn();
}

bool MyApp::showLogin() const
{
    // Until the token read or the wait is over, this and showHome() can both be false.
    return !showHome() && (!m_auth || m_auth->storedTokenRead() || m_storedTokenWaitOver);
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
    // The local copy lives in the coroutine frame, so the check after the await reads no member of
    // this object and notices a controller destroyed meanwhile.
    QPointer<TodoController> todos = m_todos;
    co_await todos->fetchLocal();
    if (todos)
        todos->fetchAllTodos();
}

} // namespace quendra
