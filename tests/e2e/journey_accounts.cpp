/*
 * Drives the real app through sign-ins, sign-outs and restarts, and checks after each that
 * screens, disk and server hold only what belongs to the signed-in user. The test functions share
 * one Journey, so one server runs throughout and accounts pile up on it; each function therefore
 * signs up users of its own. Data is mostly arranged through the server, then awaited on screen
 * through bubbles() and listed(). The first function launches directly, while the later ones call
 * startFresh() first, because the run before them leaves the app open with its sign-in and cache.
 */
#include "journey.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra::test;

/// Whose data a run shows: after a restart still signed in, and after one user signs out and
/// another signs up.
class JourneyAccounts : public QObject
{
    Q_OBJECT

    Journey j { u"accounts"_s };

private Q_SLOTS:
    void initTestCase() { QVERIFY2(j.setUp(), qPrintable(j.failure())); }
    // Qt Test runs this after every test function, also when a step has returned early. Without
    // it, a failure while the server is frozen would leave the requests of the next function
    // waiting.
    void cleanup() { j.holdServer(false); }

    // Proves where the home comes from by freezing the server: what shows meanwhile can only be
    // the cache, and the second task can only come from the server after the thaw.
    void restartShowsTheCachedHomeThenTheFreshData()
    {
        const QString token = j.signUp(u"ana"_s, u"s3cret-pw"_s);
        QVERIFY(!token.isEmpty());
        STEP(addTasks(token, { u"📝 写周报"_s }));

        STEP(launch());
        STEP(signIn(u"ana"_s));
        STEP(waitUntil([&] { return bubbles() == QStringList { u"📝"_s }; }, u"ana's task"_s));
        // The bubble on screen does not prove the cache is written. Quitting before it is on disk
        // could leave the next start with nothing to show while the server is held.
        STEP(waitUntil([&] { return j.preference(u"todo_data"_s).contains(u"写周报"_s); }, u"the home to be cached"_s));
        j.shot(u"signed-in"_s);
        QVERIFY2(j.keyringHoldsToken(), "needs an unlocked desktop keyring (./test.sh provides one)");
        j.quit();

        // Meanwhile another device adds a task; the server answers nothing until it is thawed.
        STEP(addTasks(token, { u"📞 给妈妈打电话"_s }));
        // Has to follow addTasks, which needs the server's answer, and precede launch, so that no
        // fresh data can arrive before the cached home is checked.
        j.holdServer(true);
        STEP(launch());
        STEP(waitForScreen(u"homeView"_s));
        STEP(waitUntil([&] { return bubbles() == QStringList { u"📝"_s }; }, u"the cached task"_s));
        j.shot(u"cached-home"_s);
        j.holdServer(false);
        STEP(waitUntil([&] { return bubbles() == QStringList { u"📝"_s, u"📞"_s }; }, u"the fresh tasks"_s));
        QCOMPARE(j.screen(), u"homeView"_s);
        j.shot(u"fresh-home"_s);
    }

    void aSecondUserSeesNothingOfTheFirst()
    {
        const QString token = j.signUp(u"bo"_s, u"s3cret-pw"_s);
        QVERIFY(!token.isEmpty());
        STEP(addTasks(token, { u"🧹 打扫厨房"_s }));
        // Gives bo points that would be noticed if they leaked: the rewards page must later read 0
        // for cai.
        QCOMPARE(j.api()->post(u"/Reward/points"_s, "20000", token).status, 200);

        STEP(startFresh());
        STEP(launch());
        STEP(signIn(u"bo"_s));
        STEP(waitUntil([&] { return bubbles() == QStringList { u"🧹"_s }; }, u"bo's task"_s));
        STEP(openTab(u"more"_s));
        STEP(click(u"menuEntry_profile"_s));
        STEP(waitForScreen(u"userInfoView"_s));
        j.shot(u"profile"_s);
        STEP(click(u"signOutButton"_s));
        STEP(waitForScreen(u"loginView"_s));
        QCOMPARE(j.textOf(u"loginUserName"_s), QString());
        QVERIFY(!j.keyringHoldsToken());
        j.shot(u"signed-out"_s);

        STEP(click(u"openRegisterAction"_s));
        STEP(waitForScreen(u"registerView"_s));
        STEP(type(u"registerUserName"_s, u"cai"_s));
        STEP(type(u"registerPassword"_s, u"other-pw"_s));
        STEP(type(u"registerConfirmation"_s, u"other-pw"_s));
        STEP(click(u"registerButton"_s));
        // Registering leads back to the sign-in screen rather than into the app, so cai still has
        // to sign in.
        STEP(waitForScreen(u"loginView"_s));
        STEP(signIn(u"cai"_s, u"other-pw"_s));
        STEP(openTab(u"start"_s));
        // Waiting for the empty state first gives the next check its meaning, since a page still
        // loading has no bubbles either.
        STEP(waitForItem(u"startEmptyState"_s));
        QVERIFY(bubbles().isEmpty());
        j.shot(u"second-user-start"_s);
        STEP(openTab(u"tasks"_s));
        STEP(waitForItem(u"emptyCard"_s));
        QVERIFY(!j.find(u"todoListItem"_s));
        j.shot(u"second-user-tasks"_s);
        STEP(openTab(u"rewards"_s));
        STEP(waitForText(u"gachaPoints"_s, u"当前 0 pts"_s));
        j.shot(u"second-user-rewards"_s);

        // Nor does the next start bring the first user's data back.
        j.quit();
        STEP(launch());
        STEP(waitForScreen(u"homeView"_s));
        STEP(openTab(u"start"_s));
        STEP(waitForItem(u"startEmptyState"_s));
        QVERIFY(!j.preference(u"todo_data"_s).contains(u"打扫厨房"_s));
    }

    void theNextUserNeverSeesTheLastUsersCache()
    {
        const QString dee = j.signUp(u"dee"_s, u"s3cret-pw"_s);
        STEP(addTasks(dee, { u"🌱 浇花"_s }));
        const QString eve = j.signUp(u"eve"_s, u"s3cret-pw"_s);
        STEP(addTasks(eve, { u"🎻 练琴"_s }));

        STEP(startFresh());
        STEP(launch());
        STEP(signIn(u"dee"_s));
        STEP(waitUntil([&] { return bubbles() == QStringList { u"🌱"_s }; }, u"dee's task"_s));
        STEP(waitUntil([&] { return j.preference(u"todo_data"_s).contains(u"浇花"_s); }, u"the home to be cached"_s));
        // Quitting and dropping the token leave the preferences in place, so dee's cache is still
        // on disk when eve signs in. startFresh() here would remove the very data that must not
        // show.
        j.quit();

        // No token kept (a desktop without a keyring): the next start asks who is there.
        STEP(forgetToken());
        STEP(launch());
        // The cached home shows until the keyring answers, which a busy machine can hold up.
        STEP(waitForScreen(u"loginView"_s, 20'000));
        // Stays true once set, so a brief showing of dee's task in any poll of the wait still
        // fails the test after eve's own data has replaced it.
        bool deesTaskShown = false;
        const auto watch = [&] {
            deesTaskShown = deesTaskShown || bubbles().contains(u"🌱"_s) || listed(u"浇花"_s);
            return bubbles() == QStringList { u"🎻"_s };
        };
        STEP(type(u"loginUserName"_s, u"eve"_s));
        STEP(type(u"loginPassword"_s, u"s3cret-pw"_s));
        STEP(click(u"loginButton"_s));
        STEP(waitUntil(watch, u"eve's task"_s));
        STEP(openTab(u"tasks"_s));
        // Eve's row has to be there before dee's is ruled out, otherwise a list not yet filled
        // would pass.
        STEP(waitUntil([&] { return listed(u"练琴"_s); }, u"eve's list"_s));
        QVERIFY(!listed(u"浇花"_s));
        QVERIFY2(!deesTaskShown, "dee's task showed on eve's screens");
        j.shot(u"next-user-list"_s);
    }

    void aTaskTypedForOneUserNeverLandsInTheNext()
    {
        const QString fay = j.signUp(u"fay"_s, u"s3cret-pw"_s);
        QVERIFY(!fay.isEmpty());
        QVERIFY(!j.signUp(u"gus"_s, u"s3cret-pw"_s).isEmpty());
        STEP(startFresh());
        STEP(launch());
        STEP(signIn(u"fay"_s));
        STEP(openTab(u"start"_s));
        STEP(waitForItem(u"startEmptyState"_s));

        // The tagging takes a while; fay is gone by the time it answers.
        FakeAiResponse slow = FakeAiResponse::answer(u"🌻,1"_s);
        slow.body.first().delayMs = 3000;
        // Queued before the task is added, so the slow answer is ready when the tagging request
        // comes.
        j.ai().enqueue(slow);
        STEP(click(u"startAddButton"_s));
        STEP(waitForItem(u"addTodoSheet"_s));
        STEP(type(u"addTodoField"_s, u"种向日葵"_s));
        STEP(click(u"addTodoButton"_s));
        STEP(waitForGone(u"addTodoSheet"_s));
        STEP(openTab(u"more"_s));
        STEP(click(u"menuEntry_profile"_s));
        STEP(waitForScreen(u"userInfoView"_s));
        STEP(click(u"signOutButton"_s));
        STEP(signIn(u"gus"_s));
        // Once the request is in, the 4500 ms wait below outlasts the 3000 ms delay by 1500 ms,
        // which leaves time for a wrongly sent task to reach gus's account.
        STEP(waitUntil([&] { return j.ai().requests.size() == 1; }, u"the tagging request"_s));
        // Long enough for the answer to arrive and for anything it caused to be sent.
        QTest::qWait(4500);
        STEP(openTab(u"tasks"_s));
        QVERIFY(!listed(u"种向日葵"_s));
        QVERIFY(bubbles().isEmpty());
        // Asks the server itself, as a task could be stored for gus without showing on his screen
        // yet.
        const QJsonArray gusTasks = j.snapshot(u"gus"_s, u"s3cret-pw"_s).value(u"items"_s).toArray();
        QVERIFY2(gusTasks.isEmpty(), "fay's task was created in gus's account");

        // Back as fay, the task she typed is hers.
        STEP(openTab(u"more"_s));
        STEP(click(u"menuEntry_profile"_s));
        STEP(waitForScreen(u"userInfoView"_s));
        STEP(click(u"signOutButton"_s));
        STEP(signIn(u"fay"_s));
        // Exactly one item is required, so a task sent twice fails as well as one that was lost.
        STEP(waitUntil(
            [&] {
                const QJsonArray items = j.snapshot(u"fay"_s, u"s3cret-pw"_s).value(u"items"_s).toArray();
                return items.size() == 1
                    && items.first().toObject().value(u"name"_s).toString().contains(u"种向日葵"_s);
            },
            u"fay's task on the server"_s, 15'000));
        // Fay typed no emoji; the sunflower comes from the delayed answer, so its tagging was kept
        // too.
        STEP(waitUntil([&] { return bubbles() == QStringList { u"🌻"_s }; }, u"fay's bubble"_s));
        j.shot(u"typed-task-stays-with-its-user"_s);
    }

private:
    /// Whether a row of the task list names text.
    bool listed(const QString &text) const
    {
        for (QQuickItem *row : j.findAll(u"todoListItem"_s)) {
            // A property the row lacks reads as an empty string, which matches no task name, so
            // either property may be missing.
            if (row->property("name").toString().contains(text) || row->property("text").toString().contains(text))
                return true;
        }
        return false;
    }

    /// The emojis of the start page's bubbles, sorted.
    QStringList bubbles() const
    {
        QStringList emojis;
        for (QQuickItem *b : j.findAll(u"taskBubble"_s))
            emojis.append(b->property("emoji").toString());
        // Makes comparisons independent of stacking order, but expected lists must be in sorted
        // order too: 📝 (U+1F4DD) comes before 📞 (U+1F4DE).
        emojis.sort();
        return emojis;
    }
};

QTEST_MAIN(JourneyAccounts)
#include "journey_accounts.moc"
