/*
 * Checks the breathing exercise by moving a fake clock and reading what BreathingPageState shows.
 * One cycle lasts 16 seconds: 5 inhaling, 4 holding, 5 exhaling and 2 holding; after three cycles
 * it is finished. Stage, countdown and circle size are worked out from the time of the latest
 * 16-ms frame, and the countdown is rounded up to whole seconds.
 */
#include "fake_clock.h"
#include "features/coach/breathing_cycle.h"
#include "features/coach/breathing_page_state.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

class TestBreathingPageState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stagesCountdownAndCircleOverThreeCycles_data()
    {
        QTest::addColumn<qint64>("atMs");
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("finished");
        // The display follows 16-ms frames: rows between frames show the frame before them.
        QTest::newRow("opening") << qint64(0) << 0 << 5 << 0.5 << false;
        // Eased: slow at first, half way at the middle of the inhale.
        QTest::newRow("early inhale") << qint64(1008) << 0 << 4 << 0.5415 << false;
        QTest::newRow("inhale at 2 s") << qint64(2000) << 0 << 3 << 0.6659 << false;
        QTest::newRow("mid inhale") << qint64(2500) << 0 << 3 << 0.75 << false;
        QTest::newRow("first hold at 6 s") << qint64(6000) << 1 << 3 << 1.0 << false;
        QTest::newRow("mid exhale") << qint64(11'504) << 2 << 3 << 0.7507 << false;
        QTest::newRow("second hold at 15.5 s") << qint64(15'500) << 3 << 1 << 0.5 << false;
        QTest::newRow("second cycle") << qint64(16'000) << 0 << 5 << 0.5 << false;
        // 47,000 ms falls between frames, so frame 2937 at 46,992 ms counts. That is 14.992 s into
        // the third cycle, leaving 1.008 s of the hold, shown as 2.
        QTest::newRow("47 s, the frame of 46.992 s") << qint64(47'000) << 3 << 2 << 0.5 << false;
        QTest::newRow("48 s") << qint64(48'000) << 0 << 5 << 0.5 << true;
    }

    void stagesCountdownAndCircleOverThreeCycles()
    {
        QFETCH(qint64, atMs);
        QFETCH(int, stage);
        QFETCH(int, remaining);
        QFETCH(double, scale);
        QFETCH(bool, finished);
        // The fake clock must be in place before the state is created, since the state's timer
        // runs on it.
        ScopedFakeClock clock(*DateTime::parse(u"2024-05-01T09:00:00"_s));
        BreathingPageState breathing;
        clock.advance(atMs);
        QCOMPARE(breathing.stage(), stage);
        QCOMPARE(breathing.remainingSeconds(), remaining);
        QVERIFY2(qAbs(breathing.circleScale() - scale) < 0.002, qPrintable(QString::number(breathing.circleScale())));
        QCOMPARE(breathing.finished(), finished);
        // Whole cycles only: 47,000 gives 2 and 48,000 gives 3.
        QCOMPARE(breathing.completedCycles(), int(atMs / 16'000));
        // Finished, the clock stops.
        QCOMPARE(clock.activeTimerCount(), finished ? 0 : 1);
    }

    void bothHoldsShareTheirColour()
    {
        ScopedFakeClock clock(*DateTime::parse(u"2024-05-01T09:00:00"_s));
        BreathingPageState breathing;
        // Each step adds to the one before, so the stages are read at 0, 6, 10 and 15 seconds.
        const struct
        {
            qint64 stepMs;
            QString name;
            QRgb color;
        } stages[] = {
            { 0, u"吸气"_s, 0xFF78B88A },
            { 6000, u"屏息"_s, 0xFFE5B279 },
            { 4000, u"呼气"_s, 0xFF4F8FD6 },
            { 5000, u"屏息"_s, 0xFFE5B279 },
        };
        for (const auto &s : stages) {
            clock.advance(s.stepMs);
            QCOMPARE(breathing.stageName(), s.name);
            QCOMPARE(breathing.stageColor().rgba(), s.color);
        }
        // A name that is none of the stages gets a grey instead of failing.
        QCOMPARE(breathing::colorForStage(u"休息"_s).rgba(), 0xFF9E9E9Eu);
    }
};

QTEST_GUILESS_MAIN(TestBreathingPageState)
#include "test_breathing_page_state.moc"
