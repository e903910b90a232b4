#include "features/start/home_view_state.h"
#include "store_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// The tests address these tips by position: index 0 must stay 先做五分钟 and index 2 深呼吸. The first
// confirmation is padded with blanks to show trimming.
const QByteArray kThreeTips = R"([{"content":"先做五分钟","confirmation":" 好的 "},)"
                              R"({"content":"喝口水","confirmation":"  "},{"content":"深呼吸","confirmation":"嗯"}])";

// Gives the page keys in tab order, so that a test can name a page whose index differs between
// normal and minimal mode.
QStringList keys(const HomeViewState &state)
{
    QStringList list;
    for (const QVariant &tab : state.tabs())
        list.append(tab.toMap().value(u"key"_s).toString());
    return list;
}

/// The process's random numbers from a script while alive.
struct ScopedRandom : FakeRandom
{
    // The instance pointer refers to this stack object, so the destructor has to clear it before
    // the object is gone.
    ScopedRandom() { Random::setInstance(this); }
    ~ScopedRandom() override { Random::setInstance(nullptr); }
};

} // namespace

/// The home screen's tab controller, full-screen tip and lifecycle rules.
class TestHomeViewState : public QObject
{
    Q_OBJECT

    static void setTipMode(AppSettings::TipDisplayMode mode) { AppSettings::instance().setTipDisplayMode(mode); }
    // After the fixture: it reads the preferences afresh, which gives the banner mode.
    static void fullscreenTips() { setTipMode(AppSettings::TipDisplayMode::startupFullscreen); }

    // A started home screen with the first frame drawn.
    static std::unique_ptr<HomeViewState> openHome(bool refreshOnOpen = false)
    {
        auto state = std::make_unique<HomeViewState>(StoreRegistry::instance().find<TodoController>());
        state->setRefreshOnOpen(refreshOnOpen);
        state->start();
        // Lets work queued by start() run, such as the start-up tip that is tried after the first
        // frame. Without it the checks that follow would come too early.
        QCoreApplication::processEvents();
        return state;
    }

    static void applyTips(StoreFixture &f, const QByteArray &tips)
    {
        // The answer must be in place before the fetch asks for it. The task list is empty, so the
        // tips are what this snapshot brings.
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson("[]", 0, tips));
        QCoro::waitFor(f.todos->fetchAllTodos());
    }

private Q_SLOTS:
    void tabControllerClampsAndCopiesTheIndex_data()
    {
        QTest::addColumn<bool>("minimal");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("index");
        // Valid indexes run from 0 to 3 with four tabs and from 0 to 2 with three, so 7 becomes 3,
        // a minimal 3 becomes 2, and -1 becomes 0.
        QTest::newRow("normal, in range") << false << 2 << 2;
        QTest::newRow("normal, too high") << false << 7 << 3;
        QTest::newRow("minimal, too high") << true << 3 << 2;
        QTest::newRow("negative") << false << -1 << 0;
    }
    void tabControllerClampsAndCopiesTheIndex()
    {
        QFETCH(bool, minimal);
        QFETCH(int, stored);
        QFETCH(int, index);
        StoreFixture f;
        fullscreenTips();
        f.todos->setHomeMinimalMode(minimal);
        // Stored before the screen opens, so the clamping checked below is the one done while
        // opening.
        f.todos->setCurrentTabIndex(stored);
        auto state = openHome();
        QCOMPARE(state->tabCount(), minimal ? 3 : 4);
        QCOMPARE(state->tabIndex(), index);
        // The corrected index is also written back, so store and screen agree from the start.
        QCOMPARE(f.todos->currentTabIndex(), index);
        QCOMPARE(keys(*state).first(), minimal ? u"tasks"_s : u"start"_s);
    }

    void settledPagesAndTapsReachTheStore()
    {
        StoreFixture f;
        fullscreenTips();
        auto state = openHome();
        QCOMPARE(keys(*state), QStringList({ u"start"_s, u"tasks"_s, u"rewards"_s, u"more"_s }));
        state->pageSettled(2);
        QCOMPARE(f.todos->currentTabIndex(), 2);
        // With four tabs the last index is 3, so 9 is clamped and the clamped value, not the raw
        // one, reaches the store.
        state->selectTab(9);
        QCOMPARE(state->tabIndex(), 3);
        QCOMPARE(f.todos->currentTabIndex(), 3);
    }

    void minimalModeKeepsTheVisiblePage_data()
    {
        QTest::addColumn<int>("from"); // index in normal mode
        QTest::addColumn<QString>("minimalKey"); // page shown in minimal mode
        QTest::addColumn<int>("back"); // index after switching back
        QTest::newRow("task list") << 1 << u"tasks"_s << 1;
        // The start page does not exist in minimal mode, so the task list takes its place.
        // Switching back keeps the task list, hence 1 and not the original 0.
        QTest::newRow("start page shows the task list") << 0 << u"tasks"_s << 1;
        QTest::newRow("more") << 3 << u"more"_s << 3;
    }
    void minimalModeKeepsTheVisiblePage()
    {
        QFETCH(int, from);
        QFETCH(QString, minimalKey);
        QFETCH(int, back);
        StoreFixture f;
        fullscreenTips();
        auto state = openHome();
        state->selectTab(from);
        // Created after selectTab(), so it counts just the two mode switches, one signal for each.
        QSignalSpy rebuilt(state.get(), &HomeViewState::tabsChanged);
        f.todos->setHomeMinimalMode(true);
        QCOMPARE(rebuilt.count(), 1);
        QVERIFY(AppSettings::instance().minimalMode());
        // Looks the page up by key, because removing the start page shifts the indexes.
        QCOMPARE(keys(*state).at(state->tabIndex()), minimalKey);
        QCOMPARE(f.todos->currentTabIndex(), state->tabIndex());
        f.todos->setHomeMinimalMode(false);
        QCOMPARE(rebuilt.count(), 2);
        QCOMPARE(state->tabIndex(), back);
        QCOMPARE(f.todos->currentTabIndex(), back);
    }

    void startupTipWaitsForTheFirstTipsAndShowsOnce()
    {
        StoreFixture f;
        fullscreenTips();
        // Declared before the screen, so the screen is destroyed first and the script outlives it.
        ScopedRandom random;
        random.ints = { 2 };
        auto state = openHome();
        QVERIFY(!state->hasTipOnShow()); // no tips yet
        // An attempt without tips must not use up the single start-up showing, or the tips
        // arriving below would never appear.
        QVERIFY(!state->startupTipDone());

        applyTips(f, kThreeTips);
        QVERIFY(state->startupTipDone());
        QVERIFY(state->hasTipOnShow());
        QVERIFY(state->tipOverlayVisible());
        QCOMPARE(f.todos->currentTipIndex(), 2); // chosen at random and stored
        QCOMPARE(state->tipContent(), u"深呼吸"_s);

        // Running out of time only starts the fade. The tip is dropped when overlayFadeFinished()
        // reports the end of the fade, so both steps are needed.
        f.clock.advance(HomeViewState::kTipShowMs);
        state->overlayFadeFinished();
        QVERIFY(!state->hasTipOnShow());
        applyTips(f, kThreeTips); // a later snapshot: no second start-up tip
        QVERIFY(!state->hasTipOnShow());
    }

    void startupTipUsesTheStoredIndex()
    {
        StoreFixture f;
        fullscreenTips();
        applyTips(f, kThreeTips);
        // A stored index that fits the list is used as it is, with no random draw, so this test
        // needs no script.
        f.todos->setCurrentTipIndex(0);
        auto state = openHome(); // tried after the first frame
        QVERIFY(state->hasTipOnShow());
        QCOMPARE(state->tipContent(), u"先做五分钟"_s);
        QCOMPARE(state->tipConfirmation(), u"好的"_s); // trimmed
    }

    void bannerModeNeverShowsAFullScreenTip()
    {
        StoreFixture f; // reads the preferences afresh: tips in banner mode
        setTipMode(AppSettings::TipDisplayMode::banner);
        applyTips(f, kThreeTips);
        auto state = openHome();
        applyTips(f, kThreeTips);
        AppLifecycle::instance().report(AppLifecycle::State::paused);
        // Twice the minute that brings a tip on resume in full-screen mode, so the mode alone
        // keeps the tip away here.
        f.clock.advance(120'000);
        AppLifecycle::instance().report(AppLifecycle::State::resumed);
        QVERIFY(!state->hasTipOnShow());
        QVERIFY(!state->startupTipDone());
    }

    void resumeTipAfterAMinuteAway_data()
    {
        QTest::addColumn<QList<int>>("events"); // milliseconds to wait, then a lifecycle state
        QTest::addColumn<bool>("shown");
        const int resumed = int(AppLifecycle::State::resumed);
        const int paused = int(AppLifecycle::State::paused);
        const int inactive = int(AppLifecycle::State::inactive);
        const int hidden = int(AppLifecycle::State::hidden);
        QTest::newRow("59 s away") << QList<int> { 0, paused, 59'000, resumed } << false;
        // The limit is inclusive: 59,999 ms is too short and 60,000 ms is enough.
        QTest::newRow("59.999 s away is short") << QList<int> { 0, paused, 59'999, resumed } << false;
        QTest::newRow("60 s away") << QList<int> { 0, paused, 60'000, resumed } << true;
        // From inactive to resumed is 30,000 + 30,000 = 60,000 ms, which shows a tip. Counting
        // from hidden would give only 30,000 and show none.
        QTest::newRow("measured from the first state away")
            << QList<int> { 0, inactive, 30'000, hidden, 30'000, resumed } << true;
        QTest::newRow("a resume without leaving") << QList<int> { 90'000, resumed } << false;
    }
    void resumeTipAfterAMinuteAway()
    {
        QFETCH(QList<int>, events);
        QFETCH(bool, shown);
        StoreFixture f;
        fullscreenTips();
        ScopedRandom random;
        applyTips(f, kThreeTips);
        f.todos->setCurrentTipIndex(1);
        auto state = openHome();
        f.clock.advance(HomeViewState::kTipShowMs); // the start-up tip goes
        state->overlayFadeFinished();
        QVERIFY(!state->hasTipOnShow());

        // Set after the start-up tip has gone. The current index is 1, so both 1s are rejected as
        // repeats and the 0 is taken.
        random.ints = { 1, 1, 0 };
        // Entries are read in pairs, so each list needs an even length. The wait passes before its
        // state is reported.
        for (int i = 0; i < events.size(); i += 2) {
            f.clock.advance(events[i]);
            AppLifecycle::instance().report(AppLifecycle::State(events[i + 1]));
        }
        QCOMPARE(state->hasTipOnShow(), shown);
        if (shown) {
            QCOMPARE(f.todos->currentTipIndex(), 0); // draws again until it differs from 1
            QCOMPARE(state->tipContent(), u"先做五分钟"_s);
        }
    }

    void pickWithFewerThanTwoTipsIsZero()
    {
        StoreFixture f;
        fullscreenTips();
        applyTips(f, R"([{"content":"only"}])");
        f.todos->setCurrentTipIndex(0);
        auto state = openHome();
        // With one tip there is no other index to find, so drawing until the index changes would
        // never end. The result is 0 even though 0 is already current.
        QCOMPARE(state->_pickRandomTipIndexAvoidRepeat(), 0);
    }

    void overlayFadesAfterItsTimeAndANewTipBringsItBack()
    {
        StoreFixture f;
        fullscreenTips();
        ScopedRandom random;
        applyTips(f, kThreeTips);
        f.todos->setCurrentTipIndex(0);
        auto state = openHome();
        // One millisecond short of the limit the overlay still stands. The next one starts the
        // fade, during which the tip is kept so that its text stays on show.
        f.clock.advance(HomeViewState::kTipShowMs - 1);
        QVERIFY(state->tipOverlayVisible());
        f.clock.advance(1);
        QVERIFY(!state->tipOverlayVisible()); // fading
        QVERIFY(state->hasTipOnShow());

        random.ints = { 2 };
        state->_showTipFullscreen(2); // during the fade
        QVERIFY(state->tipOverlayVisible());
        // This call belongs to the fade that the new tip interrupted. Since the overlay is visible
        // again it must be ignored, or it would remove the new tip.
        state->overlayFadeFinished(); // the old fade's end changes nothing now
        QVERIFY(state->hasTipOnShow());
        QCOMPARE(state->tipContent(), u"深呼吸"_s);
        f.clock.advance(HomeViewState::kTipShowMs - 1); // the timer started again
        QVERIFY(state->tipOverlayVisible());
        f.clock.advance(1);
        state->overlayFadeFinished();
        QVERIFY(!state->hasTipOnShow());
        // The tip at index 2 has the confirmation 嗯, so an empty string shows that the tip itself
        // was cleared.
        QCOMPARE(state->tipConfirmation(), QString());
    }

    void disposalCancelsTheTipTimer()
    {
        StoreFixture f;
        fullscreenTips();
        applyTips(f, kThreeTips);
        f.todos->setCurrentTipIndex(0);
        auto state = openHome();
        // The one timer is the start-up tip's. It must go with the screen, or it would later fire
        // for a destroyed object.
        QCOMPARE(f.clock.activeTimerCount(), 1);
        state.reset();
        QCOMPARE(f.clock.activeTimerCount(), 0);
        AppLifecycle::instance().report(AppLifecycle::State::resumed); // nobody listening
    }

    void refreshOnOpenFetches_data()
    {
        QTest::addColumn<bool>("refresh");
        QTest::newRow("from the sign-in screen") << true;
        QTest::newRow("from the root") << false;
    }
    void refreshOnOpenFetches()
    {
        QFETCH(bool, refresh);
        StoreFixture f;
        fullscreenTips();
        f.backend.respond(u"GET"_s, u"/sync/changes"_s, 200, fullChangesJson(3));
        auto state = openHome(refresh);
        // Opening does not wait for the fetch, so the event loop gets real time here. In the row
        // without refresh, the same wait gives an unwanted request the chance to show up.
        QTest::qWait(100);
        QCOMPARE(f.backend.requests().size(), refresh ? 1 : 0);
        if (refresh)
            QCOMPARE(f.backend.requests().first().path, u"/sync/changes"_s);
    }

    void startTasksAreTheStatusZeroTasksWithTheirEmoji()
    {
        StoreFixture f;
        fullscreenTips();
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200,
            snapshotJson(R"([{"id":1,"name":"🧹 打扫","status":0},)"
                         R"({"id":2,"name":"以后","status":1},)"
                         R"({"id":3,"name":"读书","status":0,"completeTime":"2024-05-01T08:00:00"}])"));
        // Opened before the fetch, so the spy sees the list change from empty to filled.
        auto state = openHome();
        QSignalSpy changed(state.get(), &HomeViewState::startTasksChanged);
        QCoro::waitFor(f.todos->fetchAllTodos());
        QCOMPARE(changed.count(), 1);
        const QVariantList tasks = state->startTasks();
        // Tasks 1 and 3 have status 0 and stay, task 2 has status 1 and is left out. A
        // completeTime marks task 3 as completed but does not remove it.
        QCOMPARE(tasks.size(), 2);
        QCOMPARE(tasks[0].toMap().value(u"emoji"_s).toString(), u"🧹"_s);
        QCOMPARE(tasks[0].toMap().value(u"completed"_s).toBool(), false);
        QCOMPARE(tasks[1].toMap().value(u"todoId"_s).toLongLong(), 3);
        QCOMPARE(tasks[1].toMap().value(u"emoji"_s).toString(), u"👾"_s);
        QCOMPARE(tasks[1].toMap().value(u"completed"_s).toBool(), true);
    }

    void extractEmoji_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("emoji");
        QTest::newRow("broom, blank, Chinese") << u"🧹 打扫房间"_s << u"🧹"_s;
        QTest::newRow("Chinese only") << u"打扫房间"_s << u"👾"_s;
        // Punctuation counts as a match too: the dash here, and the full stop below, are returned
        // instead of the 👾 fallback.
        QTest::newRow("em dash in Chinese") << u"写报告—第一部分"_s << u"—"_s;
        QTest::newRow("later in the name") << u"读书 📚"_s << u"📚"_s;
        QTest::newRow("variation selector kept") << u"❤️ 爱"_s << u"❤️"_s;
        // The flag is several code points held together by a joiner. Stopping at the first would
        // return a plain white flag.
        QTest::newRow("rainbow flag whole") << u"🏳️‍🌈 游行"_s << u"🏳️‍🌈"_s;
        QTest::newRow("copyright sign") << u"©版权"_s << u"©"_s;
        QTest::newRow("ideographic full stop") << u"完成。"_s << u"。"_s;
        QTest::newRow("empty") << QString() << u"👾"_s;
    }
    void extractEmoji()
    {
        QFETCH(QString, name);
        QFETCH(QString, emoji);
        QCOMPARE(HomeViewState::_extractEmoji(name), emoji);
    }
};

// Creates a QCoreApplication, which the event loop calls above need, without requiring a display.
QTEST_GUILESS_MAIN(TestHomeViewState)
#include "test_home_view_state.moc"
