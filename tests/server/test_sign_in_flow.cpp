/*
 * Runs the application against a real server process and walks one user through registration,
 * sign-in, a restart and sign-out. AppRun builds the root state and the main window, and its
 * destructor takes them down, so each block in the test is one run of the app. Preferences and
 * keyring are fakes owned by the test class; they outlive the runs and carry the token from one to
 * the next. Navigator, NoticeQueue and the registries are process-wide, so they are cleared or set
 * up explicitly. Pages and requests finish later, so the test polls with the QTRY macros.
 */
#include "controllers/auth_controller.h"
#include "controllers/store_registry.h"
#include "fake_services.h"
#include "features/account/login_view_state.h"
#include "features/account/register_view_state.h"
#include "features/account/user_info_view_state.h"
#include "global_config.h"
#include "navigation/navigator.h"
#include "notices/notice_queue.h"
#include "platform/platform_registry.h"
#include "server_process.h"
#include "settings/app_settings.h"
#include "shell/my_app.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

/// One run of the application: the root state, its stores and the real main window content.
struct AppRun
{
    std::unique_ptr<MyApp> app;
    std::unique_ptr<QQuickView> view;

    // The stores of an earlier run are cleared before the new root state is made, and the state is
    // started before any QML loads.
    AppRun()
    {
        StoreRegistry::instance().clear();
        app = std::make_unique<MyApp>(nullptr);
        app->start();
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(u"qrc:/qt/qml"_s);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(420, 820);
        view->setSource(QUrl(u"qrc:/qt/qml/Quendra/shell/Main.qml"_s));
        view->show();
    }
    // The view goes first, while the state its items may use still exists. Clearing the notices
    // keeps sawNotice from finding one of an earlier run.
    ~AppRun()
    {
        view.reset();
        NoticeQueue::instance().clear();
        StoreRegistry::instance().clear();
        app.reset();
    }

    QQuickItem *page() const { return Navigator::instance().currentPage(); }
    /// The screen shown by the stack's top page (the root page is the sign-in gate's loader).
    QString screen() const
    {
        QQuickItem *top = page();
        if (!top)
            return {};
        if (top->objectName() == u"signInGate"_s) {
            // The loader has no item while nothing is loaded. The empty name then lets a QTRY
            // comparison try again.
            auto *shown = top->property("item").value<QQuickItem *>();
            return shown ? shown->objectName() : QString();
        }
        return top->objectName();
    }
    // Finds the state object by type below the current page, or null. The page owns it, so ask
    // again after each navigation.
    template <typename T> T *state() const { return page() ? page()->findChild<T *>() : nullptr; }
    // Sends a real mouse click to the centre of the named item, mapped from item to scene
    // coordinates. A missing item fails the test but returns only from here.
    void click(const char *name) const
    {
        auto *item = page()->findChild<QQuickItem *>(QString::fromLatin1(name));
        QVERIFY2(item, name);
        QTest::mouseClick(
            view.get(), Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // The stack is busy during a page transition. Tests wait for its end so that they do not act
    // on a page that is still moving. No page at all counts as idle.
    bool idle() const
    {
        return !Navigator::instance().currentPage()
            || !view->rootObject()->findChild<QQuickItem *>(u"navigationStack"_s)->property("busy").toBool();
    }
};

// A notice may still be waiting behind another, so the queue is searched as well as the one on
// show.
bool sawNotice(const QString &title)
{
    const auto current = NoticeQueue::instance().current();
    if (current && current->title == title)
        return true;
    for (const auto &n : NoticeQueue::instance().pending())
        if (n.title == title)
            return true;
    return false;
}

} // namespace

/// A new user's first runs of the app against the real backend: register, sign in, restart
/// still signed in, sign out.
class TestSignInFlow : public QObject
{
    Q_OBJECT

    ServerProcess m_server;
    FakePreferences m_prefs;
    // The keyring itself is covered by the keychain tests; here it only has to outlive a run.
    FakeCredentialStore m_keyring;

private Q_SLOTS:
    void initTestCase()
    {
        // The style has to be chosen before QML that imports Qt Quick Controls is loaded.
        QQuickStyle::setStyle(u"Basic"_s);
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        PlatformRegistry::instance().clear();
        PlatformRegistry::instance().registerService(channel::preferences, &m_prefs);
        PlatformRegistry::instance().registerService(channel::credentials, &m_keyring);
        // The settings are loaded after the fake services are registered and before the first run
        // starts.
        QCoro::waitFor(AppSettings::instance().init());
        GlobalConfig::instance().setBackendUrl(m_server.url());
    }

    // The registry was given the addresses of members of this object, so it is emptied before they
    // go.
    void cleanupTestCase() { PlatformRegistry::instance().clear(); }

    void registerSignInRestartSignOut()
    {
        {
            AppRun run;
            QTRY_COMPARE(run.screen(), u"loginView"_s);

            run.click("openRegisterAction");
            QTRY_COMPARE(run.screen(), u"registerView"_s);
            QTRY_VERIFY(run.idle());
            auto *reg = run.state<RegisterViewState>();
            QVERIFY(reg);
            reg->setUserName(u"lin"_s);
            reg->setPassword(u"s3cret-pw"_s);
            reg->setConfirmation(u"s3cret-pw"_s);
            reg->submit();
            QTRY_COMPARE_WITH_TIMEOUT(run.screen(), u"loginView"_s, 5000);
            QTRY_VERIFY_WITH_TIMEOUT(sawNotice(u"注册成功"_s), 5000);

            QTRY_VERIFY(run.idle());
            auto *login = run.state<LoginViewState>();
            QVERIFY(login);
            login->setUserName(u"lin"_s);
            login->setPassword(u"s3cret-pw"_s);
            run.click("loginButton");
            QTRY_COMPARE_WITH_TIMEOUT(run.screen(), u"homeView"_s, 5000);
            // The home page takes the place of the login page, so there is no way back to it.
            QCOMPARE(Navigator::instance().depth(), 1);
            // The stored token is what lets the next run open on the home page.
            QVERIFY(m_keyring.entries.contains(u"token"_s));
        }
        {
            AppRun restarted;
            QTRY_COMPARE_WITH_TIMEOUT(restarted.screen(), u"homeView"_s, 5000);
            QTRY_VERIFY_WITH_TIMEOUT(GlobalConfig::instance().currentUser().has_value(), 5000); // the snapshot arrived
            QTRY_VERIFY(restarted.idle());

            Navigator::instance().push(u"UserInfoView"_s);
            QTRY_COMPARE(restarted.screen(), u"userInfoView"_s);
            QTRY_VERIFY(restarted.idle());
            restarted.state<UserInfoViewState>()->signOut();
            QTRY_COMPARE_WITH_TIMEOUT(restarted.screen(), u"loginView"_s, 5000);
            QCOMPARE(Navigator::instance().depth(), 1);
            // The form must not show the name of the user who just left.
            QCOMPARE(restarted.state<LoginViewState>()->userName(), QString());
            QVERIFY(!m_keyring.entries.contains(u"token"_s));
        }
        {
            AppRun afterSignOut;
            QTRY_COMPARE_WITH_TIMEOUT(afterSignOut.screen(), u"loginView"_s, 5000);
        }
    }
};

QTEST_MAIN(TestSignInFlow)
#include "test_sign_in_flow.moc"
