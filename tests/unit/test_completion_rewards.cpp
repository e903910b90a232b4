#include "features/celebrations/combo_countdown_state.h"
#include "features/celebrations/confetti_burst.h"
#include "features/celebrations/point_overlay.h"
#include "log_capture.h"
#include "navigation/navigator.h"
#include "reward_test_support.h"
#include "scoring/completion_rewards.h"
#include "store_fixture.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

TodoPtr completedAt(qint64 id, const DateTime &when)
{
    auto todo = std::make_shared<Todo>();
    todo->id = id;
    todo->completeTime = when;
    return todo;
}

/// Scripts the three requests a task completion makes.
void scriptCompletion(StoreFixture &f, qint64 id, int pointsStatus = 200, const QByteArray &balance = "99999")
{
    f.backend.respond(u"PUT"_s, u"/FocusItem/"_s + QString::number(id), 204);
    f.backend.respond(u"POST"_s, u"/FocusItem/setfocus"_s, 200, "true");
    f.backend.respond(u"POST"_s, u"/Reward/points"_s, pointsStatus, balance);
}

// Returns the body of the first points request, or an empty array if none was sent, which then
// fails the comparison in the calling test.
QByteArray pointsRequestBody(const StoreFixture &f)
{
    for (const auto &request : f.backend.requests()) {
        if (request.path == u"/Reward/points"_s)
            return request.body;
    }
    return {};
}

} // namespace

class TestCompletionRewards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test and each data row. The random source and audio service are locals of
    // the test, so the globals that refer to them are reset before the next one starts.
    void cleanup()
    {
        Random::setInstance(nullptr);
        SoundService::reset();
    }

    // The rows fit level × (1300 to 1500), with 500 added to both ends for each further combo
    // step. Level 3 at combo 2 gives 3 × 1800 = 5400 and 3 × 2000 = 6000. A missing level, 0 and 6
    // all pay half of a level 1 task: 650 to 750.
    void taskPayout_data()
    {
        QTest::addColumn<int>("level"); // -1: no level
        QTest::addColumn<QList<int>>("earlierMinutesAgo");
        QTest::addColumn<int>("combo");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::newRow("first task ever, level 1") << 1 << QList<int> {} << 1 << 1300 << 1500;
        QTest::newRow("level 3, second of a combo") << 3 << QList<int> { 30 } << 2 << 5400 << 6000;
        QTest::newRow("no level") << -1 << QList<int> {} << 1 << 650 << 750;
        QTest::newRow("level 0") << 0 << QList<int> {} << 1 << 650 << 750;
        QTest::newRow("level 6") << 6 << QList<int> {} << 1 << 650 << 750;
        // Gaps are measured between neighbours, not from now: 0, 50 and 100 minutes ago are 50
        // apart each, so all three chain.
        QTest::newRow("level 5, third of a combo") << 5 << QList<int> { 50, 100 } << 3 << 11500 << 12500;
        QTest::newRow("61 minutes since the last breaks the combo") << 2 << QList<int> { 61 } << 1 << 2600 << 3000;
    }
    void taskPayout()
    {
        QFETCH(int, level);
        QFETCH(QList<int>, earlierMinutesAgo);
        QFETCH(int, combo);
        QFETCH(int, min);
        QFETCH(int, max);

        StoreFixture f;
        f.signIn();
        FakeAudioService audio;
        readySound(&audio);
        RecordingRandom random;
        Random::setInstance(&random);

        auto task = std::make_shared<Todo>();
        task->id = 1;
        // A row's -1 leaves the optional level unset, which differs from a level of 0 even though
        // both pay the same.
        if (level >= 0)
            task->level = level;
        TodoList todos { task };
        // Ids start above 100 so that they never clash with the task being completed, which has id
        // 1.
        for (int minutes : earlierMinutesAgo)
            todos.append(completedAt(100 + minutes, f.clock.now().addSecs(-60LL * minutes)));
        f.todos->todosModel()->replaceAll(todos);
        f.todos->assignFocusTodo(task);
        scriptCompletion(f, 1);

        LogCapture log;
        QVERIFY(QCoro::waitFor(f.todos->CompeleteTask(task)));
        QCOMPARE(*task->completeTime, f.clock.now());
        QVERIFY(!f.todos->hasFocusTodo());
        // The count already includes the task just completed, which is why a row with no earlier
        // tasks expects 1.
        QCOMPARE(f.todos->_getComboCount(), combo);
        QVERIFY(f.sendChanges());
        // The balance in the reply replaces the local sum; 99999 is far from any payout here, so a
        // locally computed total could not pass for it.
        QCOMPARE(f.todos->points(), 99999); // the backend's balance

        // The draw is uniform over [min, max]; the script draws 0, which pays min.
        QCOMPARE(random.bounds.first(), max - min + 1);
        QCOMPARE(pointsRequestBody(f), QByteArray::number(min));
        QCOMPARE(rewards::taskPay(level >= 0 ? std::optional<int>(level) : std::nullopt, combo).max, max);

        // No window here: no confetti and no boom, so the fanfare starts at once.
        settle();
        QVERIFY(log.lines.contains(u"Warning: Context not found for confetti"_s));
        const QStringList played = playedPaths(audio);
        QCOMPARE(played.size(), 1);
        QVERIFY(played.first().startsWith(u"long/"_s));
    }

    // Builds a real window with a navigation stack and an overlay layer, since going back and the
    // placement of the celebration depend on both.
    void completingFromAScreenGoesBackAndCelebratesAboveEverything()
    {
        StoreFixture f;
        f.signIn();
        FakeAudioService audio;
        readySound(&audio);
        QQuickStyle::setStyle(u"Basic"_s);
        QQuickView view;
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        view.resize(400, 800);
        QQmlComponent frame(view.engine());
        frame.setData("import QtQuick\nimport Quendra\nItem {\n"
                      "  property alias stack: stack\n  property alias overlay: overlay\n"
                      "  NavigationStack { id: stack; anchors.fill: parent;"
                      "    rootComponent: Component { Item { objectName: \"root\" } } }\n"
                      "  OverlayLayer { id: overlay }\n}",
            QUrl(u"qrc:/test/Frame.qml"_s));
        auto *root = qobject_cast<QQuickItem *>(frame.create());
        QVERIFY2(root, qPrintable(frame.errorString()));
        view.setContent(frame.url(), &frame, root);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *stack = root->property("stack").value<QQuickItem *>();
        auto *overlayFrame = root->property("overlay").value<QQuickItem *>();
        auto *layer = overlayFrame->property("overlayItem").value<QQuickItem *>();
        auto &nav = Navigator::instance();
        // Navigator is a singleton, so it has to be detached from this stack again before the view
        // goes away.
        nav.attach(stack, layer);
        QQmlComponent page(view.engine());
        page.setData("import QtQuick\nItem { objectName: \"focusScreen\" }", QUrl(u"qrc:/test/Page.qml"_s));
        nav.push(QVariant::fromValue<QObject *>(&page));
        QCOMPARE(nav.depth(), 2);
        // The celebration needs a window to appear in; the active focus and the registered window
        // manager below provide the setting for it.
        view.contentItem()->forceActiveFocus();
        WindowedManager wm(&view);
        PlatformRegistry::instance().registerService(channel::windowManager, &wm);

        auto task = std::make_shared<Todo>();
        task->id = 9;
        task->level = 1;
        f.todos->todosModel()->replaceAll({ task });
        scriptCompletion(f, 9);
        QVERIFY(QCoro::waitFor(f.todos->CompeleteTask(task)));
        QCOMPARE(nav.depth(), 1); // the screen it was completed from is closed
        QTRY_VERIFY(PointOverlay::instance().current());
        // The card is parented to the overlay layer rather than to the closed screen, so it
        // outlives that screen and stays above the stack.
        QCOMPARE(PointOverlay::instance().current()->parentItem(), layer);
        auto *burst = layer->findChild<ConfettiBurst *>();
        QVERIFY(burst);
        QCOMPARE(burst->size(), layer->size());

        // Completing again on the root screen closes nothing.
        auto second = std::make_shared<Todo>();
        // The same id matches the PUT path already scripted for the first task.
        second->id = 9;
        QVERIFY(QCoro::waitFor(f.todos->CompeleteTask(second)));
        QCOMPARE(nav.depth(), 1);
        PointOverlay::instance().removeCurrent();
        nav.detach(stack);
        // Waits for the stack's transition to end before the locals, the view among them, are
        // destroyed.
        QTRY_VERIFY(!stack->property("busy").toBool());
    }

    // Completion and reward take effect locally at once, even though the backend then refuses the
    // update.
    void rewardPaidWhileTheUpdateWaits()
    {
        StoreFixture f;
        f.signIn();
        FakeAudioService audio;
        readySound(&audio);
        auto task = std::make_shared<Todo>();
        task->id = 4;
        task->level = 2;
        f.todos->todosModel()->replaceAll({ task });
        scriptCompletion(f, 4);
        // Scripted after scriptCompletion(), this failure takes the place of its 204 for the same
        // path.
        f.backend.respond(u"PUT"_s, u"/FocusItem/4"_s, 500);
        LogCapture log;
        QVERIFY(QCoro::waitFor(f.todos->CompeleteTask(task)));
        QVERIFY(task->isCompleted());
        QVERIFY(f.todos->points() > 0);
        QVERIFY(f.sendChanges());
        QVERIFY(log.lines.contains(u"Error updating todo: Exception: Failed to update todo"_s));
        // The payout waits its turn behind the update, which is tried again.
        QCOMPARE(f.app->outbox->pending().size(), 2);
        QCOMPARE(f.app->outbox->pending().last().op, JournalOp::addPoints);
    }

    // Two completions chain while the gap is under 61 minutes: 3659 seconds still chains, 3660
    // does not. The count covers the chain holding the newest completion and does not compare it
    // with the present time.
    void comboChain_data()
    {
        QTest::addColumn<QList<qint64>>("secondsAgo");
        QTest::addColumn<int>("combo");
        QTest::newRow("none") << QList<qint64> {} << 0;
        QTest::newRow("one, long ago") << QList<qint64> { 86400 } << 1;
        QTest::newRow("60 min 59 s apart chain") << QList<qint64> { 0, 3659 } << 2;
        QTest::newRow("61 min apart break") << QList<qint64> { 0, 3660 } << 1;
        // Sorted by age, 0, 600 and 1200 chain; the gap of 7800 seconds to 9000 ends the count at
        // 3, and the older pair is ignored.
        QTest::newRow("the newest chain counts") << QList<qint64> { 0, 600, 1200, 9000, 9100 } << 3;
        QTest::newRow("order in the list does not matter") << QList<qint64> { 1200, 0, 600 } << 3;
        QTest::newRow("old chain still counts, however long ago") << QList<qint64> { 7200, 7300 } << 2;
    }
    void comboChain()
    {
        QFETCH(QList<qint64>, secondsAgo);
        QFETCH(int, combo);
        StoreFixture f;
        TodoList todos { std::make_shared<Todo>() }; // open tasks play no part
        // The open task is already in the list, so the ids taken from its size run from 1 upwards
        // and stay distinct.
        for (qint64 s : secondsAgo)
            todos.append(completedAt(todos.size(), f.clock.now().addSecs(-s)));
        f.todos->todosModel()->replaceAll(todos);
        QCOMPARE(f.todos->_getComboCount(), combo);
    }

    // Halves move away from zero in both directions, so -2.5 becomes -3 and not -2.
    void rounding()
    {
        QCOMPARE(rewards::roundHalfAwayFromZero(2.5), 3);
        QCOMPARE(rewards::roundHalfAwayFromZero(-2.5), -3);
        QCOMPARE(rewards::roundHalfAwayFromZero(1.4999), 1);
        // The floating-point product lands a hair above 800; rounding to nearest drops the excess,
        // where rounding up would pay 1301.
        QCOMPARE(rewards::taskPay(1, 1).min, 1300); // 500 + round(800.0000000000001)
    }

    // With equal bounds there is nothing to draw, so the payout must not use up a random number.
    void equalMinAndMaxPayExactly()
    {
        StoreFixture f;
        FakeAudioService audio;
        readySound(&audio);
        RecordingRandom random;
        // The scripted 7 is meant for the chime; a draw for the payout would take it first and add
        // a second bound to the record.
        random.ints = { 7 };
        Random::setInstance(&random);
        f.signIn();
        f.backend.respond(u"POST"_s, u"/Reward/points"_s, 200, "1292");
        f.todos->setPoints(1250);
        SmallReward reward;
        reward.min = 42;
        reward.max = 42;
        QCoro::waitFor(f.todos->smallReward(reward));
        QVERIFY(f.sendChanges());
        QCOMPARE(pointsRequestBody(f), QByteArray("42"));
        // The local sum, 1250 + 42, and the backend's reply agree, so the balance is the same
        // before and after sending.
        QCOMPARE(f.todos->points(), 1292);
        QCOMPARE(random.bounds, QList<int> { 10 }); // only the chime was drawn
    }

    // A failed send neither takes back the points already credited nor drops the journal entry,
    // which stays pending for another try.
    void aPayoutThatCannotBeSentYetIsKept()
    {
        StoreFixture f;
        f.signIn();
        FakeAudioService audio;
        readySound(&audio);
        f.backend.respond(u"POST"_s, u"/Reward/points"_s, 500);
        f.todos->setPoints(1250);
        LogCapture log;
        QCoro::waitFor(f.todos->smallReward({ .min = 10, .max = 10 }));
        // 1250 + 10, credited before anything is sent.
        QCOMPARE(f.todos->points(), 1260);
        QVERIFY(f.sendChanges());
        QCOMPARE(f.todos->points(), 1260);
        QCOMPARE(f.app->outbox->pending().size(), 1);
        QVERIFY(log.lines.contains(u"Error adding points: Exception: Failed to add points"_s));
        settle();
        QCOMPARE(playedPaths(audio).size(), 1); // the chime plays
    }

    // Both rows show the card and play the chime; the setting decides on the burst, the boom and
    // the chime's delay.
    void celebrationInAWindow_data()
    {
        QTest::addColumn<bool>("confetti");
        QTest::newRow("confetti on") << true;
        QTest::newRow("confetti off") << false;
    }
    void celebrationInAWindow()
    {
        QFETCH(bool, confetti);
        StoreFixture f;
        f.signIn();
        FakeAudioService audio;
        readySound(&audio);
        QQuickView view;
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        view.resize(400, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.contentItem()->forceActiveFocus();
        WindowedManager wm(&view);
        PlatformRegistry::instance().registerService(channel::windowManager, &wm);
        AppSettings::instance().setConfettiEnabled(confetti);
        RecordingRandom random;
        // Fixed draws make the burst's random properties come out as exact values that can be
        // compared below. The payout takes none of them, as its bounds are equal.
        random.doubles = { 0.5, 0.2, 0.999 };
        Random::setInstance(&random);
        f.backend.respond(u"POST"_s, u"/Reward/points"_s, 200, "2000");
        f.todos->setPoints(1000);

        SmallReward reward;
        reward.min = 250;
        reward.max = 250;
        reward.comboCount = 2;
        reward.tick = 100;
        LogCapture log;
        // Sounds are stamped with the fake clock, so the start time is taken before the reward to
        // measure their delay exactly.
        const qint64 t0 = f.clock.monotonicMs();
        QCoro::waitFor(f.todos->smallReward(reward));
        settle();

        QQuickItem *card = view.contentItem()->findChild<QQuickItem *>(u"pointCard"_s);
        QVERIFY(card);
        // The card runs from the balance before the reward to that balance plus 250; the scripted
        // reply of 2000 plays no part, as changes have not been sent yet.
        QCOMPARE(card->property("fromPoints").toDouble(), 1000.0);
        QCOMPARE(card->property("toPoints").toDouble(), 1250.0);
        QCOMPARE(card->property("comboCount").toInt(), 2);

        auto *burst = view.contentItem()->findChild<ConfettiBurst *>();
        QCOMPARE(burst != nullptr, confetti);
        if (confetti) {
            QCOMPARE(burst->angle(), 105.0);
            QCOMPARE(burst->spread(), 110.0);
            QCOMPARE(burst->particleCount(), 299);
            QCOMPARE(burst->origin(), QPointF(0.5, 0.6));
            QCOMPARE(burst->ticks(), 100);
            QCOMPARE(burst->startVelocity(), 45.0);
            QCOMPARE(burst->decay(), 0.9);
            QCOMPARE(burst->colors(), ConfettiOptions::celebrationColors());
            QVERIFY(burst->isRunning());
            // The boom first; the chime 100 ms after it.
            QCOMPARE(playedPaths(audio), QStringList { u"boom.wav"_s });
            // The chime waits on the fake clock, so it does not play until the clock is moved;
            // without confetti it has already played.
            f.clock.advance(100);
            settle();
        }
        const QStringList played = playedPaths(audio);
        QCOMPARE(played.size(), confetti ? 2 : 1);
        QVERIFY(played.last().startsWith(u"short/"_s));
        // With confetti the last sound comes 100 ms after the reward, without it at the same
        // instant.
        QCOMPARE(audio.events.last().atMs, t0 + (confetti ? 100 : 0));
        QVERIFY(!log.lines.contains(u"Warning: Context not found for confetti"_s));
        // The overlay and the settings are singletons: the card is removed while its window still
        // exists, and confetti is switched back on for later tests.
        PointOverlay::instance().removeCurrent();
        AppSettings::instance().setConfettiEnabled(true);
    }
};

class TestComboCountdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Minutes are unpadded and seconds take two digits: 245 is 4 × 60 + 5, shown as 4:05. A full
    // hour stays in minutes, as 60:00.
    void formatTime_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("59:59") << 3599 << u"59:59"_s;
        QTest::newRow("5:00") << 300 << u"5:00"_s;
        QTest::newRow("4:05") << 245 << u"4:05"_s;
        QTest::newRow("0:09") << 9 << u"0:09"_s;
        QTest::newRow("60:00") << 3600 << u"60:00"_s;
    }
    void formatTime()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(ComboCountdownState::_formatTime(seconds), text);
    }

    // Walks one control through its states: no completion, counting, the warning colour, expiry,
    // and a return when a new task is completed.
    void countsDownAndHides()
    {
        StoreFixture f;
        QQuickView view;
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent component(view.engine());
        component.setData("import QtQuick\nimport Quendra\nComboCountdown { warningColor: \"#E28C8C\" }",
            QUrl(u"qrc:/countdown.qml"_s));
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(item, qPrintable(component.errorString()));
        auto *state = item->property("countdownState").value<ComboCountdownState *>();
        QVERIFY(state);
        QQuickItem *time = item->findChild<QQuickItem *>(u"comboCountdownTime"_s);
        QVERIFY(time);

        // No completion yet: a full hour, but nothing to show.
        QCOMPARE(state->remainingSeconds(), 3600);
        QVERIFY(!item->isVisible());
        // Hiding alone is not enough; the height drops to zero too, so that a layout using it
        // leaves no gap.
        QCOMPARE(item->implicitHeight(), 0.0);

        // 3300 of the 3600 seconds are gone, leaving 300. The colour is still the normal one at
        // exactly 5:00 and changes to the warning colour one second later, at 4:59.
        f.todos->todosModel()->replaceAll({ completedAt(1, f.clock.now().addSecs(-3300)) });
        QCOMPARE(state->comboCount(), 1);
        QCOMPARE(state->timeText(), u"5:00"_s);
        QVERIFY(item->isVisible());
        QVERIFY(item->implicitHeight() > 0);
        QCOMPARE(time->property("color").value<QColor>(), QColor(0xFF64748B));

        f.clock.advance(1000);
        QCOMPARE(state->timeText(), u"4:59"_s);
        QCOMPARE(time->property("color").value<QColor>(), QColor(0xFFE28C8C));

        // With the second already passed, this makes 300 and brings the remaining time to exactly
        // zero.
        f.clock.advance(299'000);
        QCOMPARE(state->remainingSeconds(), 0);
        QCOMPARE(state->comboCount(), 1); // the combo is still there, its hour is not
        QVERIFY(!item->isVisible());
        QCOMPARE(item->implicitHeight(), 0.0);

        // A new completion brings it back at once, and the timer stops with the control.
        f.todos->todosModel()->replaceAll(
            { completedAt(1, f.clock.now().addSecs(-3300)), completedAt(2, f.clock.now()) });
        QCOMPARE(state->comboCount(), 2);
        QCOMPARE(state->timeText(), u"60:00"_s);
        QVERIFY(item->isVisible());
        // Counted just before the control is destroyed; a drop of exactly one shows that its timer
        // went with it.
        const int timers = f.clock.activeTimerCount();
        item.reset();
        QCOMPARE(f.clock.activeTimerCount(), timers - 1);
    }

    // A completion 120 seconds in the future would leave 3720 seconds; the state caps it at the
    // full hour.
    void completionAheadOfTheClockCountsAsNow()
    {
        StoreFixture f;
        f.todos->todosModel()->replaceAll({ completedAt(1, f.clock.now().addSecs(120)) });
        ComboCountdownState state(f.todos);
        QCOMPARE(state.remainingSeconds(), 3600);
    }
};

// Written out because the two test classes share one QGuiApplication, which must exist before any
// window is created. The blocks destroy each test object while the application is still alive.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    int status = 0;
    {
        TestCompletionRewards t;
        // qExec() returns a nonzero value on failure, and OR-ing the results keeps a failure in
        // the first class from being hidden by a pass in the second.
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestComboCountdown t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

#include "test_completion_rewards.moc"
