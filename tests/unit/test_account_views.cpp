/*
 * Drives the sign-in, registration and profile screens against a fake backend and a fake clock. A
 * screen case builds a StoreFixture, scripts the backend's answers, opens a page in a ViewHarness
 * and calls the state object found inside it; the outcome is read from the state, the page stack,
 * the recorded requests and the pending notices. Pauses run on the fixture's clock, so a case
 * advances it by hand and then spins the event loop to let waiting coroutines resume. The fixture
 * is declared before the harness, so the screens are destroyed before the services they use.
 */
#include "features/account/login_view_state.h"
#include "features/account/register_view_state.h"
#include "features/account/user_info_view_state.h"
#include "store_fixture.h"
#include "view_harness.h"

#include <QJsonDocument>
#include <QQuickStyle>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// Created at 20:00, late enough that the registration date shown for this user is the following
// day, 2024-05-02.
const auto kUserJson = R"({"id":7,"name":"amy","userDescription":"程序员","createTime":"2024-05-01T20:00:00",)"
                       R"("focusItemId":0,"lastFocusTime":"2024-05-01T20:00:00","points":0})";

QList<NoticeQueue::Notice> notices()
{
    return NoticeQueue::instance().pending();
}

// Needs an exact match of title, message and kind in one pending notice. Others may be pending
// too, so a case that expects a single notice also checks the size of notices().
bool hasNotice(const QString &title, const QString &message, NoticeQueue::Kind kind)
{
    for (const auto &n : notices())
        if (n.title == title && n.message == message && n.kind == kind)
            return true;
    return false;
}

// The path must be equal and the method is not compared. Each comparison adds 0 or 1, so two
// requests to /login give 2.
int requestsTo(const FakeBackend &backend, const QString &path)
{
    int n = 0;
    for (const auto &r : backend.requests())
        n += r.path == path;
    return n;
}

} // namespace

/// The sign-in, registration and profile screens, driven through their state objects inside the
/// real screens on the real navigation stack.
class TestAccountViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The style has to be chosen before the first QML that loads Qt Quick Controls, so it is set
    // once ahead of the cases.
    void initTestCase() { QQuickStyle::setStyle(u"Basic"_s); }

    // Only an empty text counts as missing. The row with one blank in each field must still reach
    // the backend, which trimming before the check would prevent.
    void signInNeedsBothInputs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("sent");
        QTest::newRow("empty password") << u"amy"_s << QString() << false;
        QTest::newRow("empty name") << QString() << u"pw"_s << false;
        QTest::newRow("blanks count as content") << u" "_s << u" "_s << true;
    }
    void signInNeedsBothInputs()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, sent);
        StoreFixture f;
        f.backend.respond(u"POST"_s, u"/login"_s, 401);
        ViewHarness h("LoginView {}");
        QVERIFY(h.ready());
        auto *state = h.find<LoginViewState>(h.currentPage());
        QVERIFY(state);
        state->setUserName(name);
        state->setPassword(password);
        state->signIn();
        QTRY_VERIFY(!state->busy());
        // Gives a request sent by mistake time to arrive; without the wait, a count of 0 could
        // hold merely because nothing had been recorded yet.
        QTest::qWait(50);
        QCOMPARE(requestsTo(f.backend, u"/login"_s), sent ? 1 : 0);
        if (!sent)
            QVERIFY(hasNotice(u"提示"_s, u"请填写完整信息"_s, NoticeQueue::Kind::error));
        else
            QTRY_VERIFY(hasNotice(u"提示"_s, u"账号或密码错误"_s, NoticeQueue::Kind::error));
    }

    void refusedOrUnreachableSignIn_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << true << u"账号或密码错误"_s;
        QTest::newRow("no connection") << false << u"网络连接失败"_s;
    }
    void refusedOrUnreachableSignIn()
    {
        QFETCH(bool, reachable);
        QFETCH(QString, message);
        StoreFixture f;
        f.backend.respond(u"POST"_s, u"/login"_s, 401);
        if (!reachable)
            GlobalConfig::instance().setBackendUrl(u"http://127.0.0.1:1"_s);
        ViewHarness h("LoginView {}");
        auto *state = h.find<LoginViewState>(h.currentPage());
        QSignalSpy busy(state, &LoginViewState::busyChanged);
        state->setUserName(u"amy"_s);
        state->setPassword(u"wrong"_s);
        state->signIn();
        // Checked before the event loop runs, so signIn() has to raise busy before it first waits.
        // The two changes counted below are this rise and the later fall.
        QVERIFY(state->busy());
        QTRY_VERIFY(!state->busy());
        QCOMPARE(busy.count(), 2);
        QVERIFY(!state->succeeded());
        QTRY_VERIFY(hasNotice(u"提示"_s, message, NoticeQueue::Kind::error));
        QCOMPARE(notices().size(), 1);
        QCOMPARE(state->userName(), u"amy"_s); // the inputs keep their text
        QCOMPARE(state->password(), u"wrong"_s);
    }

    // A sign-in from a stacked page must replace the whole stack, not just that page. One
    // millisecond short of kSuccessPauseMs the sign-in page is still current; the last millisecond
    // brings the home screen at depth 1.
    void signInFromAStackedScreenOpensTheHomeScreenAfterTheTick()
    {
        StoreFixture f;
        f.backend.respond(u"POST"_s, u"/login"_s, 200, R"({"token":"tok"})");
        ViewHarness h("Item { objectName: \"root\" }");
        QVERIFY(h.ready());
        QQuickItem *page = h.push(u"LoginView"_s);
        auto *state = h.find<LoginViewState>(page);
        state->setUserName(u"amy"_s);
        state->setPassword(u"pw"_s);
        state->signIn();
        QTRY_VERIFY(state->succeeded());
        QVERIFY(!state->busy());
        QCOMPARE(f.backend.last().body, R"({"Username":"amy","Password":"pw"})");
        // A clock-driven wait resumes from the event loop.
        f.clock.advance(LoginViewState::kSuccessPauseMs - 1);
        QTest::qWait(30);
        QCOMPARE(h.currentPage(), page);
        f.clock.advance(1);
        QTRY_COMPARE(h.depth(), 1);
        QCOMPARE(h.currentPage()->objectName(), u"homeView"_s);
        QCOMPARE(h.currentPage()->property("refreshOnOpen").toBool(), true);
        // Opened with refreshOnOpen, the home screen fetches a fresh snapshot.
        QTRY_COMPARE(requestsTo(f.backend, u"/FocusItem/getmydataV2"_s), 1);
    }

    // The request outlives its page: the token still signs the user in, but what follows must
    // neither use the deleted page nor open the home screen.
    void aScreenClosedDuringTheRequestIsLeftAlone()
    {
        StoreFixture f;
        f.backend.respond(u"POST"_s, u"/login"_s, 200, R"({"token":"tok"})");
        ViewHarness h("Item { objectName: \"root\" }");
        // The QPointer turns null when the page is deleted, which shows that the closing is
        // complete. The state was found inside the page, so it is not used after closeTopLayer().
        QPointer<QQuickItem> page = h.push(u"LoginView"_s);
        auto *state = h.find<LoginViewState>(page);
        state->setUserName(u"amy"_s);
        state->setPassword(u"pw"_s);
        state->signIn();
        Navigator::instance().closeTopLayer();
        QTRY_VERIFY(page.isNull());
        QTRY_VERIFY(f.auth->isLoggedIn());
        f.clock.advance(1000);
        QTest::qWait(50);
        QCOMPARE(h.depth(), 1);
        QCOMPARE(h.currentPage()->objectName(), u"root"_s);
    }

    void mismatchedPasswordsShowAnErrorUntilEitherIsEdited()
    {
        StoreFixture f;
        ViewHarness h("LoginView {}");
        QQuickItem *page = h.push(u"RegisterView"_s);
        auto *state = h.find<RegisterViewState>(page);
        QVERIFY(state);
        auto *error = h.item(page, "registerConfirmation")->findChild<QQuickItem *>(u"neoTextFieldError"_s);
        state->setUserName(u"amy"_s);
        state->setPassword(u"one"_s);
        state->setConfirmation(u"two"_s);
        state->submit();
        QCOMPARE(state->mismatchError(), u"两次输入的密码不一致"_s);
        QVERIFY(error->isVisible());
        QCOMPARE(error->property("text").toString(), u"两次输入的密码不一致"_s);
        QVERIFY(notices().isEmpty());

        // The passwords still differ, "onex" against "two". An edit alone takes the message away,
        // and only the next submit() compares them again.
        state->setPassword(u"onex"_s);
        QCOMPARE(state->mismatchError(), QString());
        QVERIFY(!error->isVisible());
        state->submit();
        QVERIFY(!state->mismatchError().isEmpty());
        state->setConfirmation(u"tw"_s);
        QCOMPARE(state->mismatchError(), QString());

        // Equal passwords without a name: the incomplete-input notice.
        state->setUserName(QString());
        state->setPassword(u"pw"_s);
        state->setConfirmation(u"pw"_s);
        state->submit();
        QVERIFY(hasNotice(u"提示"_s, u"请填写完整信息"_s, NoticeQueue::Kind::error));
        f.clock.advance(2000);
        QTest::qWait(50);
        QVERIFY(f.backend.requests().isEmpty());
    }

    // Checks the order: pause, request, return to the sign-in screen, second delay, notice.
    // Registering does not sign the user in.
    void successfulRegistrationReturnsToSignInThenTellsTheUser()
    {
        StoreFixture f;
        f.backend.respond(u"POST"_s, u"/Login/register"_s, 200, R"({"id":1})");
        ViewHarness h("LoginView {}");
        QQuickItem *page = h.push(u"RegisterView"_s);
        auto *state = h.find<RegisterViewState>(page);
        state->setUserName(u"amy"_s);
        state->setPassword(u"pw"_s);
        state->setConfirmation(u"pw"_s);
        state->submit();
        QVERIFY(state->busy());
        f.clock.advance(RegisterViewState::kPauseMs - 1);
        QTest::qWait(30);
        QVERIFY(f.backend.requests().isEmpty()); // the pause comes first
        f.clock.advance(1);
        QTRY_COMPARE(h.depth(), 1); // back on the sign-in screen
        QCOMPARE(h.currentPage()->objectName(), u"loginView"_s);
        QCOMPARE(f.backend.last().body, R"({"Username":"amy","Password":"pw"})");
        QVERIFY(!f.auth->isLoggedIn());
        // The clock moves only when advanced, so the full kNoticeDelayMs is still ahead here,
        // however long the checks above took in real time.
        f.clock.advance(RegisterViewState::kNoticeDelayMs - 1);
        QTest::qWait(30);
        QVERIFY(notices().isEmpty());
        f.clock.advance(1);
        QTRY_VERIFY(hasNotice(u"注册成功"_s, u"欢迎加入 Quendra，请使用账号密码登录"_s, NoticeQueue::Kind::success));
    }

    void failedRegistrationKeepsTheScreen_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << true << u"注册失败"_s << u"请稍后重试，可能用户名已存在"_s;
        QTest::newRow("no connection") << false << u"提示"_s << u"网络连接失败"_s;
    }
    // After a failure the registration page stays on top with busy lowered, so the user can try
    // again. The two failures differ in title as well as in message.
    void failedRegistrationKeepsTheScreen()
    {
        QFETCH(bool, reachable);
        QFETCH(QString, title);
        QFETCH(QString, message);
        StoreFixture f;
        f.backend.respond(u"POST"_s, u"/Login/register"_s, 409);
        if (!reachable)
            GlobalConfig::instance().setBackendUrl(u"http://127.0.0.1:1"_s);
        ViewHarness h("LoginView {}");
        QQuickItem *page = h.push(u"RegisterView"_s);
        auto *state = h.find<RegisterViewState>(page);
        state->setUserName(u"amy"_s);
        state->setPassword(u"pw"_s);
        state->setConfirmation(u"pw"_s);
        state->submit();
        // One jump over the pause is enough only because the wait has begun by the time submit()
        // returns; a wait begun later would still have its whole length ahead.
        f.clock.advance(RegisterViewState::kPauseMs);
        QTRY_VERIFY(!state->busy());
        QVERIFY(!state->succeeded());
        QCOMPARE(h.currentPage(), page);
        QVERIFY(hasNotice(title, message, NoticeQueue::Kind::error));
    }

    // Closing the page during the pause must cancel the registration. The clock then goes 500 ms
    // past the pause, where a coroutine that had survived the page would send its request.
    void leavingDuringThePauseRegistersNothing()
    {
        StoreFixture f;
        ViewHarness h("LoginView {}");
        QPointer<QQuickItem> page = h.push(u"RegisterView"_s);
        auto *state = h.find<RegisterViewState>(page);
        state->setUserName(u"amy"_s);
        state->setPassword(u"pw"_s);
        state->setConfirmation(u"pw"_s);
        state->submit();
        state->close();
        QTRY_VERIFY(page.isNull());
        f.clock.advance(RegisterViewState::kPauseMs + 500);
        QTest::qWait(50);
        QVERIFY(f.backend.requests().isEmpty());
    }

    // Backend times are shifted before the date is taken: 20:00 falls on the next day while
    // 15:59:59 stays on the same one. That fits eight added hours, which turn 15:59:59 into
    // 23:59:59.
    void profileTexts_data()
    {
        QTest::addColumn<QByteArray>("user"); // empty: no user
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("description");
        QTest::newRow("backend 20:00 is the next day")
            << QByteArray(kUserJson) << u"amy"_s << u"2024-05-02"_s << u"程序员"_s;
        QTest::newRow("blank name and no description")
            << QByteArray(R"({"id":7,"name":"  ","createTime":"2024-05-01T15:59:59","focusItemId":0,)"
                          R"("lastFocusTime":"2024-05-01T01:00:00","points":0})")
            << u"未设置"_s << u"2024-05-01"_s << u"暂无简介"_s;
        QTest::newRow("no user") << QByteArray() << u"未设置"_s << u"-"_s << u"暂无简介"_s;
    }
    void profileTexts()
    {
        QFETCH(QByteArray, user);
        QFETCH(QString, name);
        QFETCH(QString, date);
        QFETCH(QString, description);
        // An empty column stands for no user at all. Its texts differ from those of a user with a
        // blank name and no description only in the date, shown as a dash.
        std::optional<User> u;
        if (!user.isEmpty())
            u = User::fromJson(QJsonDocument::fromJson(user).object());
        QCOMPARE(UserInfoViewState::userNameText(u), name);
        QCOMPARE(UserInfoViewState::registrationDateText(u), date);
        QCOMPARE(UserInfoViewState::descriptionText(u), description);
    }

    // The placeholder becomes ordinary text once saved: it is sent, comes back and is kept as the
    // description. The second half covers a failed send, which leaves the new text in the outbox
    // without a notice.
    void savingTheShownPlaceholderStoresIt()
    {
        StoreFixture f;
        GlobalConfig::instance().setCurrentUser(User::fromJson(
            QJsonDocument::fromJson(R"({"id":7,"name":"amy","createTime":"2024-05-01T01:00:00",)"
                                    R"("focusItemId":0,"lastFocusTime":"2024-05-01T01:00:00","points":0})")
                .object()));
        UserInfoViewState state;
        state.setAuth(f.auth);
        QCOMPARE(state.description(), u"暂无简介"_s);
        f.backend.respond(u"POST"_s, u"/Login/updateuserdescription"_s, 200,
            R"({"id":7,"name":"amy","userDescription":"暂无简介","createTime":"2024-05-01T01:00:00",)"
            R"("focusItemId":0,"lastFocusTime":"2024-05-01T01:00:00","points":0})");
        QSignalSpy changed(&state, &UserInfoViewState::userChanged);
        state.saveDescription(state.description());
        QTRY_COMPARE(changed.count(), 1);
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.last().body, "\"暂无简介\"");
        QCOMPARE(GlobalConfig::instance().currentUser()->description, u"暂无简介"_s);

        // A save the backend cannot take yet shows at once and waits to be sent again.
        f.backend.respond(u"POST"_s, u"/Login/updateuserdescription"_s, 500);
        state.saveDescription(u"  新的简介 "_s);
        // The change is announced before sendChanges() is called, so the screen does not wait for
        // the backend's answer.
        QTRY_COMPARE(changed.count(), 2);
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.last().body, "\"  新的简介 \""); // sent exactly as typed
        QCOMPARE(f.app->outbox->pending().size(), 1);
        QVERIFY(notices().isEmpty());
    }

    // The cap counts the text as typed. In the last row 19999 characters and two blanks make
    // 20001, one too many, although trimming would leave 19999.
    void aDescriptionOverItsCapIsNotSaved_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("20000 characters") << QString(20000, u'述') << QString();
        QTest::newRow("20001 characters") << QString(20001, u'述') << u"简介太长（最多 20000 字）"_s;
        QTest::newRow("blanks count: sent as typed")
            << QString(19999, u'述') + u"  "_s << u"简介太长（最多 20000 字）"_s;
    }
    void aDescriptionOverItsCapIsNotSaved()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        StoreFixture f;
        GlobalConfig::instance().setCurrentUser(User::fromJson(QJsonDocument::fromJson(kUserJson).object()));
        // An accepting answer is ready for the refused rows too, so a count of 0 there means that
        // nothing was sent.
        f.backend.respond(u"POST"_s, u"/Login/updateuserdescription"_s, 200, kUserJson);
        UserInfoViewState state;
        state.setAuth(f.auth);
        QCOMPARE(UserInfoViewState::descriptionError(text), error);
        QCoro::waitFor(state._saveDescription(text));
        QVERIFY(f.sendChanges());
        QCOMPARE(requestsTo(f.backend, u"/Login/updateuserdescription"_s), error.isEmpty() ? 1 : 0);
        if (!error.isEmpty())
            QCOMPARE(state.description(), u"程序员"_s);
    }

    // The state goes on showing the user it opened with: clearing the current user changes nothing
    // until reload() reads it again.
    void profileShowsTheUserAsOfItsOpening()
    {
        StoreFixture f;
        GlobalConfig::instance().setCurrentUser(User::fromJson(QJsonDocument::fromJson(kUserJson).object()));
        UserInfoViewState state;
        state.setAuth(f.auth);
        GlobalConfig::instance().setCurrentUser(std::nullopt);
        QCOMPARE(state.userName(), u"amy"_s);
        state.reload();
        QCOMPARE(state.userName(), u"未设置"_s);
    }

    void signingOutReturnsToAnEmptySignInScreen()
    {
        StoreFixture f;
        f.signIn();
        GlobalConfig::instance().setCurrentUser(User::fromJson(QJsonDocument::fromJson(kUserJson).object()));
        ViewHarness h("LoginView {}");
        // The root application's wiring.
        connect(f.auth.get(), &AuthController::loggedOut, &Navigator::instance(), &Navigator::replaceAllWithLogin);
        auto *oldLogin = h.find<LoginViewState>(h.currentPage());
        // Marks the old sign-in screen. An empty name after the sign-out then proves that a new
        // screen was built, not the old one uncovered.
        oldLogin->setUserName(u"typed"_s);
        QQuickItem *page = h.push(u"UserInfoView"_s);
        QCOMPARE(h.item(page, "userInfoName")->property("text").toString(), u"amy"_s);
        QCOMPARE(h.item(page, "userInfoRegistrationDate")->property("text").toString(), u"2024-05-02"_s);
        // The page change comes through the connection made above: signing out emits loggedOut,
        // and the navigator replaces the whole stack.
        h.find<UserInfoViewState>(page)->signOut();
        QTRY_COMPARE(h.depth(), 1);
        QCOMPARE(h.currentPage()->objectName(), u"loginView"_s);
        auto *login = h.find<LoginViewState>(h.currentPage());
        QCOMPARE(login->userName(), QString());
        QCOMPARE(h.item(h.currentPage(), "loginUserName")->property("text").toString(), QString());
        QVERIFY(!f.auth->isLoggedIn());
        QVERIFY(!f.credentials.entries.contains(u"token"_s));
    }
};

// The cases open real Quick windows, hence the macro that creates a GUI application. The moc file
// is included because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestAccountViews)
#include "test_account_views.moc"
