/*
 * Plays focus sessions on a single task and checks what FocusViewState shows, speaks, pays and
 * saves. A FocusFixture puts the task in a store, open() starts a session on it, and the tests
 * then move a fake clock through the strike timelines. State flags can be read straight after a
 * clock step, while requests reach the backend through the event loop and are mostly awaited with
 * QTRY_COMPARE. Tests keep pointers to the steps they build, because completion is checked on
 * those same objects.
 */
#include "fake_tts_service.h"
#include "features/focus/focus_battle.h"
#include "features/focus/focus_view_state.h"
#include "speech/tts_helper.h"
#include "store_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// Leaving children out keeps the list at nullopt, which is a different case from an empty list;
// the victory rows cover both.
SubtaskPtr step(const QString &content, bool done = false, std::optional<SubtaskList> children = std::nullopt)
{
    SubtaskPtr s = Subtask::make(content, done);
    s->subtasks = std::move(children);
    return s;
}

/// Focus mode on one task in a store with a scripted backend and a recording speech service.
struct FocusFixture
{
    // The tests declare their state after the fixture, so it is destroyed first and its closing
    // stop() still finds the speech service alive.
    StoreFixture f;
    FakeTtsService tts;
    TodoPtr task = std::make_shared<Todo>();

    explicit FocusFixture(std::optional<SubtaskList> steps)
    {
        // The helper starts afresh for each fixture, so a session's record begins with the same
        // three set-up calls, which showsFaceAndNameOfTheCurrentStep skips by count.
        TtsHelper::resetForTest();
        PlatformRegistry::instance().registerService(channel::tts, &tts);
        f.backend.respond(u"PUT"_s, u"/FocusItem/1"_s, 204);
        f.backend.respond(u"POST"_s, u"/Reward/points"_s, 200, "1300");
        // The id ties three places together: the scripted path /FocusItem/1, the setTodoId(1) in
        // open() and the path that saves() counts.
        task->id = 1;
        task->name = u"📚 写论文"_s;
        task->level = 3;
        task->subtasks = std::move(steps);
        f.todos->todosModel()->replaceAll({ task });
    }

    // The session is live on return: the first step has been spoken, if it has a name and reading
    // is on, and the focus clock runs from here.
    std::unique_ptr<FocusViewState> open()
    {
        auto state = std::make_unique<FocusViewState>(f.todos);
        state->setTodoId(1);
        return state;
    }

    /// Moves the test clock on a millisecond at a time, letting resumed timelines run at the
    /// moment their timer fires (coroutines resume through the event loop).
    void run(qint64 ms)
    {
        for (qint64 i = 0; i < ms; ++i) {
            f.clock.advance(1);
            QCoreApplication::sendPostedEvents();
        }
    }

    // Counts what has arrived so far. A request may still be on its way just after the clock
    // moves, so a count expected to rise needs QTRY_COMPARE.
    int requests(const QString &method, const QString &path) const
    {
        int n = 0;
        for (const FakeBackend::Request &r : f.backend.requests())
            n += r.method == method && r.path == path;
        return n;
    }
    int saves() const { return requests(u"PUT"_s, u"/FocusItem/1"_s); }
    int rewards() const { return requests(u"POST"_s, u"/Reward/points"_s); }
};

} // namespace

class TestFocusViewState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensOnVictoryWithoutUnfinishedSteps_data()
    {
        QTest::addColumn<std::optional<SubtaskList>>("steps");
        QTest::newRow("no list") << std::optional<SubtaskList>();
        QTest::newRow("empty list") << std::optional<SubtaskList>(SubtaskList {});
        // A finished parent alone would not be enough; its child a1 has to be finished as well.
        QTest::newRow("all finished, nested too") << std::optional<SubtaskList>(
            SubtaskList { step(u"a"_s, true, SubtaskList { step(u"a1"_s, true) }), step(u"b"_s, true) });
    }

    void opensOnVictoryWithoutUnfinishedSteps()
    {
        QFETCH(std::optional<SubtaskList>, steps);
        FocusFixture x(steps);
        auto state = x.open();
        QVERIFY(state->present());
        QVERIFY(state->victory());
        QVERIFY(state->onlyOne());
        QCOMPARE(state->taskName(), u"📚 写论文"_s);
        QVERIFY(!x.tts.calls.contains(u"speak"_s));
    }

    // The finished step does not count, which leaves one to fight. slashKill then does nothing,
    // not even show the slash.
    void oneUnfinishedStepOffersNoLongPress()
    {
        FocusFixture x(SubtaskList { step(u"a"_s, true), step(u"🧹 扫地"_s) });
        auto state = x.open();
        QVERIFY(!state->victory());
        QVERIFY(state->onlyOne());
        state->slashKill();
        QVERIFY(!state->isAttacking());
        QVERIFY(!state->showSlash());
    }

    void showsFaceAndNameOfTheCurrentStep_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("speech");
        // The spoken text loses the emoji but keeps the blank behind it, whereas the name on
        // screen is trimmed.
        QTest::newRow("broom") << u"🧹 扫地"_s << u"🧹"_s << u"扫地"_s
                               << QStringList { u"stop()"_s, u"speak( 扫地)"_s };
        QTest::newRow("no emoji") << u"打扫房间"_s << u"👾"_s << u"打扫房间"_s
                                  << QStringList { u"stop()"_s, u"speak(打扫房间)"_s };
        QTest::newRow("empty: nothing spoken") << QString() << u"👾"_s << u"未知魔物"_s << QStringList();
        QTest::newRow("emoji only") << u"🧹"_s << u"🧹"_s << u"未知魔物"_s << QStringList();
    }

    void showsFaceAndNameOfTheCurrentStep()
    {
        QFETCH(QString, text);
        QFETCH(QString, face);
        QFETCH(QString, name);
        QFETCH(QStringList, speech);
        FocusFixture x(SubtaskList { step(text), step(u"下一个"_s) });
        auto state = x.open();
        QCOMPARE(state->face(), face);
        QCOMPARE(state->monsterName(), name);
        QCOMPARE(state->title(), u"📚 写论文"_s);
        QCOMPARE(state->level(), 3);
        QCOMPARE(x.tts.calls.mid(3), speech); // after the three set-up calls of init
    }

    // Being marked finished does not hide a parent's open children: the parent is passed over and
    // c1 is the first monster. onlyOne counts those children too, so it turns true once c1 falls.
    void finishedParentWithTwoUnfinishedChildren()
    {
        const SubtaskPtr c1 = step(u"🧦 穿袜子"_s);
        const SubtaskPtr c2 = step(u"👟 穿鞋"_s);
        const SubtaskPtr parent = step(u"🚪 出门"_s, true, SubtaskList { c1, c2 });
        FocusFixture x(SubtaskList { parent });
        auto state = x.open();
        QCOMPARE(state->monsterName(), u"穿袜子"_s);
        QVERIFY(!state->onlyOne());
        const int key = state->monsterKey();

        state->attack();
        x.run(FocusBattle::strikeEndsAtMs);
        QVERIFY(c1->isComplete);
        QVERIFY(!c2->isComplete);
        QCOMPARE(state->monsterName(), u"穿鞋"_s);
        QCOMPARE(state->face(), u"👟"_s);
        QVERIFY(state->monsterKey() != key);
        QVERIFY(state->onlyOne());
        QCOMPARE(x.tts.calls.last(), u"speak( 穿鞋)"_s);
    }

    // The first step is worth 0.5 and the others share the remaining 0.5 equally, whichever order
    // they are done in.
    void progressGivesTheFirstStepHalfTheBar_data()
    {
        QTest::addColumn<QList<bool>>("done");
        QTest::addColumn<double>("progress");
        QTest::newRow("none") << QList<bool> {} << 0.0;
        QTest::newRow("one open") << QList<bool> { false } << 0.0;
        // A lone step has no others to hold the second half, so it fills the whole bar.
        QTest::newRow("one done") << QList<bool> { true } << 1.0;
        QTest::newRow("first of four") << QList<bool> { true, false, false, false } << 0.5;
        // Three steps share the second half, so one of them gives 0.5 / 3, about 0.167, while the
        // first is still open.
        QTest::newRow("second of four") << QList<bool> { false, true, false, false } << 0.5 / 3;
        QTest::newRow("all four") << QList<bool> { true, true, true, true } << 1.0;
    }

    void progressGivesTheFirstStepHalfTheBar()
    {
        QFETCH(QList<bool>, done);
        QFETCH(double, progress);
        Todo todo;
        SubtaskList steps;
        for (bool d : done)
            steps.append(step(u"s"_s, d));
        todo.subtasks = steps;
        QCOMPARE(FocusViewState::_calculateProgress(todo), progress);
    }

    void progressCountsNestedStepsInPreOrder()
    {
        Todo todo;
        // flattened: a, a1, b — a1 is the second step
        todo.subtasks = SubtaskList { step(u"a"_s, false, SubtaskList { step(u"a1"_s, true) }), step(u"b"_s) };
        // Two steps follow a in the flattened list, so a1 is worth 0.5 / 2 = 0.25.
        QCOMPARE(FocusViewState::_calculateProgress(todo), 0.25);
    }

    void focusTimeFormat_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << u"00:00"_s;
        // Part seconds are cut off, not rounded: 425'999 ms is 425 s, or 7 × 60 + 5.
        QTest::newRow("seven minutes five") << qint64(425'999) << u"07:05"_s;
        // There is no hours field: 7500 s is 125 minutes, and the minutes grow to three digits.
        QTest::newRow("two hours five minutes") << qint64(7'500'000) << u"125:00"_s;
    }

    void focusTimeFormat()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(FocusViewState::formatFocusTime(ms), text);
    }

    void theClockRestartsAfterEveryStrike()
    {
        FocusFixture x(SubtaskList { step(u"a"_s), step(u"b"_s) });
        auto state = x.open();
        QCOMPARE(state->focusTime(), u"00:00"_s);
        // One jump will do here, as no strike is under way whose coroutine must resume between
        // timers.
        x.f.clock.advance(65'000);
        QCOMPARE(state->focusTime(), u"01:05"_s); // repainted by the tick timer
        state->attack();
        x.run(FocusBattle::strikeEndsAtMs);
        QCOMPARE(state->focusTime(), u"00:00"_s);
        x.f.clock.advance(2000); // the repaint comes with the next whole second of the tick timer
        QCOMPARE(state->focusTime(), u"00:01"_s);
    }

    // A strike has three marks: the hit, the dissolve, which ends the hit, and the end, which
    // completes the step and clears the flags. The clock stops 1 ms short of the hit and of the
    // end, so an early change fails as surely as a late one.
    void attackFollowsItsTimeline()
    {
        const SubtaskPtr a = step(u"a"_s);
        FocusFixture x(SubtaskList { a, step(u"b"_s) });
        auto state = x.open();
        state->attack();
        QVERIFY(state->isAttacking());
        QVERIFY(state->showSlash());
        QVERIFY(!state->isHit());

        x.run(FocusBattle::hitAtMs - 1);
        QVERIFY(!state->isHit());
        state->attack(); // ignored while attacking
        x.run(1);
        QVERIFY(state->isHit());
        QVERIFY(!state->isDying());

        x.run(FocusBattle::dissolveAtMs - FocusBattle::hitAtMs);
        QVERIFY(!state->isHit());
        QVERIFY(state->isDying());
        // The reward is asked for by the time the monster dissolves, but the step is marked only
        // when the strike ends.
        QVERIFY(!a->isComplete);
        QTRY_COMPARE(x.rewards(), 1);

        x.run(FocusBattle::strikeEndsAtMs - FocusBattle::dissolveAtMs - 1);
        QVERIFY(state->isDying());
        x.run(1);
        QVERIFY(a->isComplete);
        QVERIFY(!state->isAttacking() && !state->isDying() && !state->isHit() && !state->showSlash());
        QCOMPARE(state->monsterName(), u"b"_s);
        QTRY_COMPARE(x.saves(), 1);
        // Had the second attack() started a timeline of its own, its reward or save would turn up
        // in this extra time.
        x.run(2000);
        QCOMPARE(x.rewards(), 1);
        QCOMPARE(x.saves(), 1);
    }

    void closingDuringAnAttackStillPaysMarksAndSaves()
    {
        const SubtaskPtr a = step(u"a"_s);
        FocusFixture x(SubtaskList { a, step(u"b"_s) });
        auto state = x.open();
        state->attack();
        x.run(300);
        // Destroys the state 300 ms into the strike. The rest of the timeline must therefore not
        // depend on the state being alive.
        state.reset();
        x.run(FocusBattle::strikeEndsAtMs - 300);
        QVERIFY(a->isComplete);
        QTRY_COMPARE(x.rewards(), 1);
        QTRY_COMPARE(x.saves(), 1);
        // The reward's request may land before or after the save.
        const auto sent = x.f.backend.requests();
        const auto save = std::find_if(sent.begin(), sent.end(), [](const auto &r) { return r.method == u"PUT"_s; });
        // The body shows the order of work: the save was written after the step had been marked.
        QVERIFY(save != sent.end() && save->body.contains(R"("isComplete":true)"));
    }

    void slashKillStrikesEveryRemainingStep()
    {
        const SubtaskPtr c = step(u"c"_s);
        // Three steps are open: a, d and c, which sits under the finished b.
        const SubtaskList steps { step(u"a"_s), step(u"b"_s, true, SubtaskList { c }), step(u"d"_s) };
        FocusFixture x(steps);
        auto state = x.open();
        QVERIFY(!state->onlyOne());
        state->slashKill();
        QVERIFY(state->isAttacking());
        QVERIFY(state->showSlash());
        state->attack(); // ignored
        // All steps fall at one moment and victory shows at once; the save is awaited only after
        // slashKillSaveAtMs.
        x.run(FocusBattle::slashKillAtMs);
        QVERIFY(!state->isAttacking());
        QVERIFY(state->victory());
        for (const SubtaskPtr &s : FocusViewState::_flattenSubtasks(steps))
            QVERIFY(s->isComplete);
        x.run(FocusBattle::slashKillSaveAtMs - FocusBattle::slashKillAtMs);
        QTRY_COMPARE(x.saves(), 1);
        // The whole sweep pays one reward, not one for each of the three steps.
        QTRY_COMPARE(x.rewards(), 1);
        x.run(1000);
        QCOMPARE(x.rewards(), 1);
    }

    void speechToggle()
    {
        FocusFixture x(SubtaskList { step(u"🧹 扫地"_s), step(u"b"_s) });
        auto state = x.open();
        QVERIFY(state->autoRead());
        QCOMPARE(x.tts.calls.last(), u"speak( 扫地)"_s);

        x.tts.calls.clear();
        state->toggleAutoRead();
        QVERIFY(!state->autoRead());
        QCOMPARE(x.tts.calls, QStringList { u"stop()"_s });

        x.tts.calls.clear();
        // Switching reading back on speaks the current step again from its start, after a stop().
        state->toggleAutoRead();
        QVERIFY(state->autoRead());
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(x.tts.calls, (QStringList { u"stop()"_s, u"speak( 扫地)"_s }));
    }

    // The preference is read when the session opens. Turning it on afterwards neither changes
    // autoRead nor starts speech in the open session.
    void speechFollowsThePreference()
    {
        FocusFixture x(SubtaskList { step(u"a"_s) });
        AppSettings::instance().setAutoReadTask(false);
        auto state = x.open();
        AppSettings::instance().setAutoReadTask(true);
        QVERIFY(!state->autoRead());
        QVERIFY(!x.tts.calls.contains(u"speak(a)"_s));
    }

    void pointsChipFollowsTheStore()
    {
        FocusFixture x(SubtaskList { step(u"a"_s) });
        x.f.todos->setPoints(1250);
        auto state = x.open();
        QCOMPARE(state->pointsShown(), qint64(1250));
        // The spy is attached after open(), so it counts only the change made through the store.
        QSignalSpy spy(state.get(), &FocusViewState::pointsShownChanged);
        x.f.todos->setPoints(2600);
        QCOMPARE(state->pointsShown(), qint64(2600));
        QCOMPARE(spy.count(), 1);
    }

    void aTaskThatLeavesTheStoreEmptiesTheScreen()
    {
        FocusFixture x(SubtaskList { step(u"a"_s) });
        auto state = x.open();
        QVERIFY(state->present());
        x.f.todos->todosModel()->clear();
        QVERIFY(!state->present());
        // With the task gone there is nothing to strike, and attack() must leave the state idle.
        state->attack();
        QVERIFY(!state->isAttacking());
    }

    void leavingStopsSpeech()
    {
        FocusFixture x(SubtaskList { step(u"a"_s) });
        auto state = x.open();
        // Clears the opening calls, so what remains comes from the state's destruction alone.
        x.tts.calls.clear();
        state.reset();
        QCOMPARE(x.tts.calls, QStringList { u"stop()"_s });
        // No timer may outlive the session, the tick timer of the focus clock included.
        QCOMPARE(x.f.clock.activeTimerCount(), 0);
    }

    void claimingTheSpoilsCompletesTheTaskOnce()
    {
        FocusFixture x(SubtaskList { step(u"a"_s, true) });
        auto state = x.open();
        QVERIFY(state->victory());
        state->claimSpoils();
        state->claimSpoils(); // a second press is ignored
        QTRY_VERIFY(!state->claiming());
        QVERIFY(x.task->completeTime.has_value());
        QVERIFY(x.f.sendChanges());
        // The recorded changes have been sent by now, so the count needs no waiting; a second
        // claim would make it 2.
        QCOMPARE(x.saves(), 1);
    }
};

// A core application is enough: these tests need an event loop, but no window.
QTEST_GUILESS_MAIN(TestFocusViewState)
#include "test_focus_view_state.moc"
