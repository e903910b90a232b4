/*
 * Checks the order and timing of notices on a fake clock: a notice slides in for 1 s, stays for 2
 * s, slides out for 1 s, and then the next one starts. Tests put notices into the NoticeQueue
 * singleton, advance the clock, and read phase and title. The queue's timers run on that clock, so
 * it is installed before the queue is first used and removed only after the queue has been
 * cleared.
 */
#include "fake_clock.h"
#include "notices/neo_snackbar.h"
#include "notices/notice_queue.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

using Phase = NoticeQueue::Phase;
using Kind = NoticeQueue::Kind;

class TestNoticeQueue : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScopedFakeClock> m_clock;
    NoticeQueue &queue() { return NoticeQueue::instance(); }

    // Steps the clock in 100 ms ticks and records, per title, how long it was fully shown.
    QHash<QString, qint64> shownTimes(qint64 totalMs, QStringList *order = nullptr)
    {
        // Each tick is credited to the title shown at its start. A notice shown from 1000 to 3000
        // ms is seen at 1000, 1100 and so on up to 2900, which makes 20 ticks or 2000 ms.
        QHash<QString, qint64> shown;
        for (qint64 t = 0; t < totalMs; t += 100) {
            if (queue().phase() == Phase::shown)
                shown[queue().title()] += 100;
            // A title is added only when it differs from the last one, so notices that follow each
            // other need different titles to be told apart.
            if (order && queue().current() && (order->isEmpty() || order->last() != queue().title()))
                order->append(queue().title());
            m_clock->advance(100);
        }
        return shown;
    }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<ScopedFakeClock>(*DateTime::parse(u"2024-05-01T09:00:00"_s));
        queue().clear();
    }
    void cleanup()
    {
        // Clearing first ends the queue's timers while their clock still exists.
        queue().clear();
        m_clock.reset();
    }

    void kindFollowsTheFlagsAndAnErrorWins_data()
    {
        QTest::addColumn<bool>("isError");
        QTest::addColumn<bool>("isSuccess");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("neither") << false << false << Kind::information;
        QTest::newRow("success") << false << true << Kind::success;
        QTest::newRow("error") << true << false << Kind::error;
        QTest::newRow("both") << true << true << Kind::error;
    }
    void kindFollowsTheFlagsAndAnErrorWins()
    {
        QFETCH(bool, isError);
        QFETCH(bool, isSuccess);
        QFETCH(Kind, kind);
        showNeoSnack(u"提示"_s, u"内容"_s, isError, isSuccess);
        QCOMPARE(queue().kind(), kind);
        QCOMPARE(queue().title(), u"提示"_s);
        QCOMPARE(queue().message(), u"内容"_s);
    }

    void slidesInStaysAndSlidesOut()
    {
        // Set up after init has cleared the queue, so that only this notice's changes are counted:
        // entering, shown, leaving and hidden make 4.
        QSignalSpy phases(&queue(), &NoticeQueue::phaseChanged);
        queue().show(u"a"_s, u"m"_s);
        QCOMPARE(queue().phase(), Phase::entering);
        QVERIFY(queue().isShowing());
        // 999 and then 1 ms pin the change to exactly 1000 ms; a single step of 1000 would also
        // pass if it came early.
        m_clock->advance(999);
        QCOMPARE(queue().phase(), Phase::entering);
        m_clock->advance(1);
        QCOMPARE(queue().phase(), Phase::shown);
        m_clock->advance(1999);
        QCOMPARE(queue().phase(), Phase::shown);
        m_clock->advance(1);
        QCOMPARE(queue().phase(), Phase::leaving);
        // A notice sliding out no longer counts as showing, although it is still the current one
        // until the phase is hidden.
        QVERIFY(!queue().isShowing());
        m_clock->advance(1000);
        QCOMPARE(queue().phase(), Phase::hidden);
        QVERIFY(!queue().current());
        QCOMPARE(phases.count(), 4);
        QCOMPARE(m_clock->activeTimerCount(), 0);
    }

    void noticesAskedTogetherShowOneAfterAnotherForTwoSecondsEach()
    {
        queue().show(u"1"_s, {});
        queue().show(u"2"_s, {}, true);
        queue().show(u"3"_s, {}, false, true);
        // pending() includes the notice on show, whereas waitingCount() further down leaves it
        // out.
        QCOMPARE(queue().pending().size(), 3);
        QStringList order;
        // Three notices take 3 × 4 s = 12 s, so 13 s sees the last one off.
        const auto shown = shownTimes(13000, &order);
        QCOMPARE(order, QStringList({ u"1"_s, u"2"_s, u"3"_s }));
        QCOMPARE(shown.value(u"1"_s), 2000);
        QCOMPARE(shown.value(u"2"_s), 2000);
        QCOMPARE(shown.value(u"3"_s), 2000);
        QCOMPARE(queue().phase(), Phase::hidden);
        QCOMPARE(queue().pending().size(), 0);
    }

    void aNoticeAskedWhileOneLeavesWaitsForIt()
    {
        queue().show(u"1"_s, {});
        m_clock->advance(3500); // leaving
        queue().show(u"2"_s, {});
        QCOMPARE(queue().title(), u"1"_s);
        QCOMPARE(queue().waitingCount(), 1);
        // 3500 + 500 = 4000 ms, the end of the first notice's slide-out.
        m_clock->advance(500);
        QCOMPARE(queue().title(), u"2"_s);
        QCOMPARE(queue().phase(), Phase::entering);
    }

    void dismissSlidesOutOnlyWhatIsShowing_data()
    {
        QTest::addColumn<qint64>("after");
        QTest::addColumn<bool>("dismissed");
        // The times fall into the three phases: entering lasts until 1000 ms, shown until 3000 and
        // leaving until 4000.
        QTest::newRow("entering") << qint64(300) << true;
        QTest::newRow("shown") << qint64(1500) << true;
        QTest::newRow("leaving") << qint64(3200) << false;
    }
    void dismissSlidesOutOnlyWhatIsShowing()
    {
        QFETCH(qint64, after);
        QFETCH(bool, dismissed);
        queue().show(u"1"_s, {});
        queue().show(u"2"_s, {});
        m_clock->advance(after);
        QCOMPARE(queue().dismiss(), dismissed);
        if (!dismissed)
            return;
        QCOMPARE(queue().phase(), Phase::leaving);
        // The slide-out takes its full second from the moment of dismissal, even when the notice
        // was still sliding in.
        m_clock->advance(999);
        QCOMPARE(queue().title(), u"1"_s);
        m_clock->advance(1);
        QCOMPARE(queue().title(), u"2"_s); // the next one follows the slide-out
        QCOMPARE(queue().phase(), Phase::entering);
    }

    void aSwipedNoticeIsGoneAtOnceAndTheNextStarts()
    {
        queue().show(u"1"_s, {});
        queue().show(u"2"_s, {});
        m_clock->advance(1500);
        // The swipe has already moved the notice off the screen, so the leaving phase is skipped
        // and the next one enters without a wait.
        queue().swipedAway();
        QCOMPARE(queue().title(), u"2"_s);
        QCOMPARE(queue().phase(), Phase::entering);
        queue().swipedAway();
        QCOMPARE(queue().phase(), Phase::hidden);
        QVERIFY(!queue().current());
        queue().swipedAway(); // nothing on show: no effect
        QCOMPARE(queue().phase(), Phase::hidden);
        QVERIFY(!queue().dismiss());
        QCOMPARE(m_clock->activeTimerCount(), 0);
    }

    void clearDropsEverything()
    {
        queue().show(u"1"_s, {});
        queue().show(u"2"_s, {});
        queue().clear();
        QCOMPARE(queue().phase(), Phase::hidden);
        QVERIFY(queue().pending().isEmpty());
        // Two notices would need 8 s, so 10 s would bring out a timer that survived clear().
        m_clock->advance(10000);
        QCOMPARE(queue().phase(), Phase::hidden);
    }
};

QTEST_GUILESS_MAIN(TestNoticeQueue)
#include "test_notice_queue.moc"
