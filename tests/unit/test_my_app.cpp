/*
 * Starts MyApp against fake platform services and checks which screen shows, when the account is
 * fetched and which stores get registered. init puts the fakes into the PlatformRegistry
 * singleton, startApp builds and starts the app, and the tests then push it along by drawing
 * frames, releasing held keyring reads or reporting lifecycle states. Fetches are counted through
 * a log line, not through network calls. Tokens and preferences have to be in place before
 * startApp, because start already reads them.
 */
#include "controllers/auth_controller.h"
#include "controllers/reward_controller.h"
#include "controllers/store_registry.h"
#include "controllers/todo_controller.h"
#include "controllers/todo_template_controller.h"
#include "fake_clock.h"
#include "fake_services.h"
#include "log_capture.h"
#include "platform/platform_registry.h"
#include "shell/my_app.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {
// Start, resume and sign-in bring the account up to date this way.
const QString kFetchLine = u"catchUp took"_s;

/// The preferences as a run of owner's left them, with accountName signed in last.
void cacheAccount(FakePreferences &prefs, const QString &owner, const QString &accountName)
{
    // The copy holds one task, so a test can tell from the task list whether the copy was loaded.
    prefs.values.insert(u"todo_data"_s,
        uR"({"user":{"id":7,"name":"%1","points":0,"tips":[],"createTime":"2024-05-01T01:00:00","focusItemId":0,"lastFocusTime":"2024-05-01T01:00:00"},"items":[{"id":1,"name":"读书"}],"todoTemplates":[],)"
        uR"("rewardItems":[],"rewardPools":[],"time":"2024-05-01T01:00:00"})"_s.arg(owner));
    // The owner of the copy is stored apart from the last signed-in name, so the two can disagree,
    // as with amy's copy left behind after bo signed in.
    prefs.values.insert(u"todo_data_owner"_s, owner);
    prefs.values.insert(u"account_name"_s, accountName);
}
} // namespace

class TestMyApp : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScopedFakeClock> m_clock;
    // Handed to PlatformRegistry as a raw pointer, so this object stays the owner. cleanup empties
    // the registry before the next init replaces the fake.
    std::unique_ptr<FakeCredentialStore> m_credentials;
    std::unique_ptr<FakeWindowManager> m_window;

    // The caller keeps the app alive for the length of the test. Locals the app uses, such as
    // FakePreferences, are declared before it so that they are destroyed after it.
    std::unique_ptr<MyApp> startApp()
    {
        auto app = std::make_unique<MyApp>(nullptr);
        app->start();
        return app;
    }

private Q_SLOTS:
    void init()
    {
        // Each test begins at the same fixed moment, so waits such as 59 or 60 seconds are exact.
        m_clock = std::make_unique<ScopedFakeClock>(*DateTime::parse(u"2024-05-01T09:00:00"_s));
        m_credentials = std::make_unique<FakeCredentialStore>();
        m_window = std::make_unique<FakeWindowManager>();
        // Preferences are not registered here; a test that wants a cached account adds its own
        // after this.
        PlatformRegistry::instance().clear();
        PlatformRegistry::instance().registerService(channel::windowManager, m_window.get());
        PlatformRegistry::instance().registerService(channel::credentials, m_credentials.get());
        StoreRegistry::instance().clear();
    }

    // The last account's home shows from its cache while the keyring is asked; the fresh data is
    // asked for only with the token; without a token the sign-in screen follows.
    void aCachedAccountShowsWhileTheKeyringAnswers_data()
    {
        QTest::addColumn<bool>("tokenStored");
        // One flag settles three results: whether home still shows, whether one fetch is logged,
        // and whether the cached task stays.
        QTest::addColumn<bool>("homeAfterwards");
        QTest::newRow("token stored") << true << true;
        QTest::newRow("no token") << false << false;
    }
    void aCachedAccountShowsWhileTheKeyringAnswers()
    {
        QFETCH(bool, tokenStored);
        QFETCH(bool, homeAfterwards);
        FakePreferences prefs;
        cacheAccount(prefs, u"amy"_s, u"amy"_s);
        PlatformRegistry::instance().registerService(channel::preferences, &prefs);
        if (tokenStored)
            m_credentials->entries.insert(u"token"_s, u"tok"_s);
        // Held reads stay unanswered until releaseReads, which opens the gap in which only the
        // cache can decide what shows.
        m_credentials->holdReads = true;
        LogCapture log;
        auto app = startApp();
        QVERIFY(app->showHome());
        // A frame and a turn of the event loop give a premature fetch its chance to run, so the
        // zero below means something.
        m_window->drawFrame();
        QTest::qWait(0);
        QCOMPARE(log.count(kFetchLine), 0); // no request without the token
        m_credentials->releaseReads();
        // The answer arrives through the event loop. The flag turns true in the row without a
        // token too, so it means the read has ended, not that a token was found.
        QTRY_VERIFY(StoreRegistry::instance().find<AuthController>()->storedTokenRead());
        QCOMPARE(app->showHome(), homeAfterwards);
        m_window->drawFrame();
        QTRY_COMPARE(log.count(kFetchLine), homeAfterwards ? 1 : 0);
        // Whoever signs in next must not see the cached account's tasks.
        QCOMPARE(StoreRegistry::instance().find<TodoController>()->todos().isEmpty(), !homeAfterwards);
    }

    void onlyTheCacheOfTheTokensAccountShows()
    {
        FakePreferences prefs;
        cacheAccount(prefs, u"amy"_s, u"bo"_s); // bo signed in last, amy's copy was never replaced
        PlatformRegistry::instance().registerService(channel::preferences, &prefs);
        m_credentials->entries.insert(u"token"_s, u"bo-tok"_s);
        m_credentials->holdReads = true;
        auto app = startApp();
        QVERIFY(!app->showHome());
        m_window->drawFrame();
        QTest::qWait(0);
        // The list itself must be empty: hiding home while amy's task sits in the store would not
        // be enough.
        QVERIFY(StoreRegistry::instance().find<TodoController>()->todos().isEmpty());
        m_credentials->releaseReads();
    }

    void withoutACachedAccountTheSignInScreenNeedsNoKeyring()
    {
        // The token read is held throughout the check, so the sign-in screen cannot be a result of
        // the keyring's answer.
        m_credentials->holdReads = true;
        auto app = startApp();
        QVERIFY(!app->showHome());
        m_credentials->releaseReads();
    }

    void registersTheStoresInOrder()
    {
        auto app = startApp();
        // Compares the sequence, so a store registered too early or too late fails even when all
        // four are present.
        QCOMPARE(StoreRegistry::instance().order(),
            QStringList(
                { u"AuthController"_s, u"TodoController"_s, u"RewardController"_s, u"TodoTemplateController"_s }));
        QCOMPARE(m_credentials->readCount, 1); // the sign-in store's start hook read the token
    }

    void resumeRefreshesAfterAMinute_data()
    {
        // The list is flat pairs and must have an even length, because the loop reads events[i +
        // 1] unchecked.
        QTest::addColumn<QList<int>>("events"); // seconds to wait, then a lifecycle state
        QTest::addColumn<int>("fetches");
        QTest::addColumn<bool>("signedIn");
        const int resumed = int(AppLifecycle::State::resumed);
        const int paused = int(AppLifecycle::State::paused);
        const int inactive = int(AppLifecycle::State::inactive);
        // The start itself sets the mark that waits are measured from, although nothing is fetched
        // at that moment.
        QTest::newRow("59 s after start") << QList<int> { 59, resumed } << 0 << true;
        QTest::newRow("60 s after start") << QList<int> { 60, resumed } << 1 << true;
        // 59900 ms is cut down to 59 whole seconds, not rounded up to 60.
        QTest::newRow("59.9 s counts as 59") << QList<int> { -59900, resumed } << 0 << true;
        // 100 s have passed since the start but only 50 since the first resume, which moved the
        // mark without fetching.
        QTest::newRow("measured from the previous resume") << QList<int> { 50, resumed, 50, resumed } << 0 << true;
        // 50 + 10 + 0 = 60 s since the start, so one fetch. Had paused moved the mark, only 10 s
        // would count and nothing would be fetched.
        QTest::newRow("paused neither refreshes nor moves the time")
            << QList<int> { 50, paused, 10, inactive, 0, resumed } << 1 << true;
        QTest::newRow("two long pauses") << QList<int> { 61, resumed, 61, resumed } << 2 << true;
        // Nobody to refresh for: a request without a token would only fail.
        QTest::newRow("signed out") << QList<int> { 61, resumed } << 0 << false;
    }
    void resumeRefreshesAfterAMinute()
    {
        QFETCH(QList<int>, events);
        QFETCH(int, fetches);
        QFETCH(bool, signedIn);
        if (signedIn)
            m_credentials->entries.insert(u"token"_s, u"abc"_s);
        LogCapture log;
        auto app = startApp();
        // No frame is drawn in this test, so the load that follows the first frame cannot add to
        // the count; what is counted comes from the resumes.
        QCOMPARE(app->showHome(), signedIn);
        for (int i = 0; i < events.size(); i += 2) {
            // A negative wait is in milliseconds.
            m_clock->advance(events[i] < 0 ? -events[i] : qint64(events[i]) * 1000);
            AppLifecycle::instance().report(AppLifecycle::State(events[i + 1]));
        }
        QCOMPARE(log.count(kFetchLine), fetches);
    }

    void withoutATokenNothingIsFetched()
    {
        LogCapture log;
        auto app = startApp();
        QVERIFY(!app->showHome());
        m_window->drawFrame();
        // Nothing may stay queued for a later frame, or a fetch could still follow the count
        // below.
        QVERIFY(m_window->pendingFrames.isEmpty());
        QCOMPARE(log.count(kFetchLine), 0);
    }

    void withATokenTheHomeScreenLoadsAfterTheFirstFrame()
    {
        m_credentials->entries.insert(u"token"_s, u"abc"_s);
        LogCapture log;
        auto app = startApp();
        QVERIFY(app->showHome());
        QCOMPARE(StoreRegistry::instance().find<AuthController>()->token(), u"abc"_s);
        QCOMPARE(log.count(kFetchLine), 0); // nothing before the frame is drawn
        m_window->drawFrame();
        QCOMPARE(log.count(kFetchLine), 1);
    }

    // Qt Test runs this after a failed test as well, since QVERIFY only returns from the test
    // function, so no service or store carries over to the next one.
    void cleanup()
    {
        PlatformRegistry::instance().clear();
        StoreRegistry::instance().clear();
    }

    // The QML names must resolve to the objects C++ already holds. If the engine made its own
    // instances, screens and stores would work on separate state.
    void qmlSeesTheOneRootAndItsStores()
    {
        auto app = startApp();
        auto &stores = StoreRegistry::instance();
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport Quendra\nQtObject {\n"
                          "  property var root: MyApp\n  property var auth: AuthController\n"
                          "  property var todos: TodoController\n  property var rewards: RewardController\n"
                          "  property var templates: TodoTemplateController\n}",
            QUrl(u"qrc:/test/Singletons.qml"_s));
        // create() returns null when the QML fails to load; the next line then prints the
        // component's errors.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("root").value<QObject *>(), app.get());
        QCOMPARE(object->property("auth").value<QObject *>(), stores.find<AuthController>());
        QCOMPARE(object->property("todos").value<QObject *>(), stores.find<TodoController>());
        QCOMPARE(object->property("rewards").value<QObject *>(), stores.find<RewardController>());
        QCOMPARE(object->property("templates").value<QObject *>(), stores.find<TodoTemplateController>());
    }
};

QTEST_GUILESS_MAIN(TestMyApp)
#include "test_my_app.moc"
