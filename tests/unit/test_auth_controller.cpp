/*
 * Tests sign-in, registration, sign-out and the profile text through AuthController, with a fake
 * backend and a fake credential store. Each test builds its own StoreFixture, sets the backend's
 * answers where it needs them, waits for the coroutine, and then compares what was sent with what
 * the stores hold. Sign-out reaches furthest: it has to empty the tasks, rewards, templates,
 * cached data and current user as well as the token. Profile edits go to the outbox first and
 * leave it through sendChanges().
 */
#include "log_capture.h"
#include "store_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

class TestAuthController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signInKeepsTheTokenInTheCredentialStore()
    {
        StoreFixture f;
        // The spy is attached before signIn() so that it sees the change; a count of 1 also rules
        // out a repeated signal.
        QSignalSpy loggedIn(f.auth.get(), &AuthController::isLoggedInChanged);
        f.signIn();
        QVERIFY(f.auth->isLoggedIn());
        QCOMPARE(f.auth->token(), u"tok"_s);
        QCOMPARE(f.credentials.entries.value(u"token"_s), u"tok"_s);
        QCOMPARE(loggedIn.count(), 1);
    }

    void refusedOrBrokenSignIn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("401") << 401 << QByteArray();
        // A 200 is not enough to be signed in: the body must be JSON with a token in it. Here the
        // key is "tok", so none is found.
        QTest::newRow("200 without token") << 200 << QByteArray(R"({"tok":1})");
        QTest::newRow("200 not JSON") << 200 << QByteArray("<html>");
    }
    void refusedOrBrokenSignIn()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        StoreFixture f;
        f.backend.respond(u"POST"_s, u"/login"_s, status, body);
        QVERIFY(!QCoro::waitFor(f.auth->login(u" amy "_s, u"pw"_s)));
        QCOMPARE(f.backend.last().body, R"({"Username":" amy ","Password":"pw"})"); // untrimmed
        QVERIFY(!f.auth->isLoggedIn());
        QCOMPARE(f.auth->token(), QString());
        // The backend did answer in these rows, so the failure must not be reported as a network
        // one.
        QVERIFY(!f.auth->lastErrorWasNetwork());
        QVERIFY(f.credentials.entries.isEmpty());
    }

    void unreachableBackendIsANetworkFailure()
    {
        StoreFixture f;
        // The address is read from GlobalConfig when a request is made, so changing it after the
        // fixture is built still takes effect.
        GlobalConfig::instance().setBackendUrl(u"http://127.0.0.1:1"_s);
        QVERIFY(!QCoro::waitFor(f.auth->login(u"amy"_s, u"pw"_s)));
        QVERIFY(f.auth->lastErrorWasNetwork());
        QVERIFY(!QCoro::waitFor(f.auth->registerUser(u"amy"_s, u"pw"_s)));
        QVERIFY(f.auth->lastErrorWasNetwork());
    }

    void registrationDoesNotSignIn()
    {
        StoreFixture f;
        f.backend.respond(u"POST"_s, u"/Login/register"_s, 200, R"({"id":1})");
        QVERIFY(QCoro::waitFor(f.auth->registerUser(u"amy"_s, u"pw"_s)));
        // Registration goes out with no Authorization header at all, and its 200 leaves the
        // session as it was.
        QVERIFY(!f.backend.last().hasHeader("Authorization"));
        QVERIFY(!f.auth->isLoggedIn());
        f.backend.respond(u"POST"_s, u"/Login/register"_s, 409);
        QVERIFY(!QCoro::waitFor(f.auth->registerUser(u"amy"_s, u"pw"_s)));
    }

    void storedTokenSignsInWithoutARequest()
    {
        StoreFixture f;
        // The entry is placed straight in the credential store, as if left by an earlier run. It
        // is accepted as it stands, without asking the backend.
        f.credentials.entries.insert(u"token"_s, u"saved"_s);
        QCoro::waitFor(f.auth->checkLoginStatus());
        QVERIFY(f.auth->isLoggedIn());
        QCOMPARE(f.auth->token(), u"saved"_s);
        QVERIFY(f.backend.requests().isEmpty());
    }

    // A keyring slow to answer at start holds nothing up once the user has signed in, and its
    // late answer does not replace the new token.
    void aSignInSettlesTheKeyringQuestion()
    {
        StoreFixture f;
        f.credentials.entries.insert(u"token"_s, u"old"_s);
        // Reads stay unanswered until releaseReads(), which fixes the order: question asked, user
        // signs in, old answer arrives.
        f.credentials.holdReads = true;
        AuthController auth(nullptr); // a fresh start, its keyring question still open
        // The call is not waited for, because its read is being held.
        auth.checkLoginStatus();
        QVERIFY(!auth.storedTokenRead());
        f.backend.respond(u"POST"_s, u"/login"_s, 200, R"({"token":"tok"})");
        QVERIFY(QCoro::waitFor(auth.login(u"amy"_s, u"pw"_s)));
        // The sign-in itself settles the question; the held read has not been released yet.
        QVERIFY(auth.storedTokenRead());
        f.credentials.releaseReads();
        // Pending events run here, giving the late "old" its chance to overwrite "tok" before the
        // comparison.
        QTest::qWait(0);
        QCOMPARE(auth.token(), u"tok"_s);
    }

    void signOutForgetsTheAccount()
    {
        StoreFixture f;
        f.signIn();
        // The snapshot puts an entry into the lists, so finding them empty after sign-out proves
        // that they were cleared.
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200,
            snapshotJson(R"([{"name":"a","id":1}])", 1, R"([{"content":"t"}])", R"([{"rewards":["x"]}])",
                R"([{"name":"tpl"}])", R"([{"name":"r","id":2}])"));
        QCoro::waitFor(f.todos->fetchAllTodos());
        // The cached copy must exist now, or its absence after sign-out would show nothing.
        QVERIFY(f.prefs.values.contains(u"todo_data"_s));
        QSignalSpy loggedOut(f.auth.get(), &AuthController::loggedOut);
        f.backend.respond(u"POST"_s, u"/logout"_s, 204);
        LogCapture log;

        QCoro::waitFor(f.auth->logout());
        QVERIFY(!f.auth->isLoggedIn());
        QCOMPARE(f.auth->token(), QString());
        QVERIFY(!f.credentials.entries.contains(u"token"_s));
        QVERIFY(f.todos->todos().isEmpty());
        QVERIFY(!f.todos->hasFocusTodo());
        QVERIFY(f.rewards->rewardItems().isEmpty());
        QVERIFY(!f.rewards->hasRewardPool());
        // A second account on this machine starts from nothing.
        QCOMPARE(f.todos->points(), 0);
        QVERIFY(f.todos->tips().isEmpty());
        QVERIFY(f.templates->templates().isEmpty());
        QVERIFY(!GlobalConfig::instance().currentUser());
        QVERIFY(!f.prefs.values.contains(u"todo_data"_s));
        QCOMPARE(loggedOut.count(), 1);
        // The token is revoked on the backend too.
        QTRY_VERIFY(!f.backend.requests().isEmpty() && f.backend.last().path == u"/logout"_s);
        // The local token is already empty by now, so the revocation must carry the one that was
        // valid when sign-out began.
        QCOMPARE(f.backend.last().header("Authorization"), "Bearer tok");
        // The answer arrives after the session ended; the revoke worked, so nothing is logged.
        QTest::qWait(100);
        QCOMPARE(log.count(u"Error signing out"_s), 0);
    }

    void signOutNeedsNoBackend()
    {
        StoreFixture f;
        f.signIn();
        GlobalConfig::instance().setBackendUrl(u"http://127.0.0.1:1"_s); // nothing listens there
        // The connection is refused, yet the local session must end: clearing it cannot depend on
        // the revocation getting through.
        QCoro::waitFor(f.auth->logout());
        QVERIFY(!f.auth->isLoggedIn());
        QVERIFY(!f.credentials.entries.contains(u"token"_s));
    }

    void descriptionUpdateReplacesTheCurrentUser()
    {
        StoreFixture f;
        f.backend.respond(u"POST"_s, u"/Login/updateuserdescription"_s, 200,
            R"({"id":7,"name":"amy","userDescription":"程序员","createTime":"2024-05-01T01:00:00",)"
            R"("focusItemId":0,"lastFocusTime":"2024-05-01T01:00:00","points":0})");
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson());
        // The snapshot has to come first, since it supplies the current user whose description is
        // changed and read below.
        QCoro::waitFor(f.todos->fetchAllTodos());
        QVERIFY(QCoro::waitFor(f.auth->updateUserDescription(u"程序员"_s)));
        QCOMPARE(GlobalConfig::instance().currentUser()->description, u"程序员"_s); // at once
        QVERIFY(f.sendChanges());
        // The body is a bare JSON string, quotes included, and not an object with a field.
        QCOMPARE(f.backend.last().body, "\"程序员\"");

        // Kept while the backend cannot take it, and tried again.
        f.backend.respond(u"POST"_s, u"/Login/updateuserdescription"_s, 500);
        QVERIFY(QCoro::waitFor(f.auth->updateUserDescription(u"x"_s)));
        QVERIFY(f.sendChanges());
        QCOMPARE(GlobalConfig::instance().currentUser()->description, u"x"_s);
        // A 500 is not a refusal: the entry stays pending and the new text stays visible.
        // sendChanges() returns true even so, which is why the outbox itself is checked.
        QCOMPARE(f.app->outbox->pending().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAuthController)
#include "test_auth_controller.moc"
