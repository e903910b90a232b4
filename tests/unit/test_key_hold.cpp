/*
 * Plays presses, releases and waits against a KeyHold on a fake clock and counts its tapped and
 * held signals. A press ends in a tap, a hold or, after cancel(), in nothing.
 */
#include "fake_clock.h"
#include "features/focus/key_hold.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

class TestKeyHold : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each step: "p" press, "r" release, a number advances the clock by that many ms.
    void tapOrHold_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("holdEnabled");
        QTest::addColumn<int>("taps");
        QTest::addColumn<int>("holds");

        // The limit is 500 ms: released at 499 is a tap, while reaching 500 is a hold.
        QTest::newRow("short press taps") << QStringList { u"p"_s, u"499"_s, u"r"_s } << true << 1 << 0;
        QTest::newRow("held to the time holds, release is silent")
            << QStringList { u"p"_s, u"500"_s, u"r"_s } << true << 0 << 1;
        // Time counts from the first press, so 300 + 300 passes 500 and holds. A restart at the
        // second press would leave only 300.
        QTest::newRow("auto-repeat presses neither restart nor tap")
            << QStringList { u"p"_s, u"300"_s, u"p"_s, u"300"_s, u"p"_s, u"r"_s } << true << 0 << 1;
        QTest::newRow("without hold a long press is still a tap")
            << QStringList { u"p"_s, u"2000"_s, u"r"_s } << false << 1 << 0;
        QTest::newRow("release without press") << QStringList { u"r"_s } << true << 0 << 0;
        QTest::newRow("two taps") << QStringList { u"p"_s, u"r"_s, u"p"_s, u"100"_s, u"r"_s } << true << 2 << 0;
    }

    void tapOrHold()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, holdEnabled);
        // Created before the key, so the key's timer runs on it and the clock outlives the key.
        ScopedFakeClock clock(*DateTime::parse(u"2025-01-02T10:00:00.000"_s));
        KeyHold key;
        key.setHoldEnabled(holdEnabled);
        QSignalSpy taps(&key, &KeyHold::tapped);
        QSignalSpy holds(&key, &KeyHold::held);
        for (const QString &step : steps) {
            if (step == u"p"_s)
                key.press();
            else if (step == u"r"_s)
                key.release();
            else
                clock.advance(step.toInt());
        }
        QTEST(int(taps.count()), "taps");
        QTEST(int(holds.count()), "holds");
        // Each row ends with a release, so the key must be up again.
        QVERIFY(!key.down());
    }

    void cancelForgetsThePress()
    {
        ScopedFakeClock clock(*DateTime::parse(u"2025-01-02T10:00:00.000"_s));
        KeyHold key;
        QSignalSpy taps(&key, &KeyHold::tapped);
        QSignalSpy holds(&key, &KeyHold::held);
        key.press();
        key.cancel();
        // Twice the hold time, so a timer that survived cancel() would fire here. The release then
        // shows that no tap is left either.
        clock.advance(1000);
        key.release();
        QCOMPARE(taps.count() + holds.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestKeyHold)
#include "test_key_hold.moc"
