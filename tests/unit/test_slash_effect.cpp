/*
 * Tests a slash animation on two levels: the painter's geometry, opacity and pixels, and the
 * widget that queues a stroke, plays it and reports completion. Random numbers come from scripted
 * lists and time from a fake clock, so strokes and durations are exact. The widget tests call
 * _initQueue() after setting the size and random source, then _playNext(). Heavy taps are counted
 * by a fake haptics service that the test object shares between tests.
 */
#include "fake_clock.h"
#include "fake_tts_service.h"
#include "features/focus/slash_effect_widget.h"
#include "features/focus/slash_painter.h"
#include "platform/platform_registry.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

/// Moves the test clock a millisecond at a time so resumed coroutines run when their timer fires.
void run(FakeClock &clock, qint64 ms)
{
    // One large step could fire a timer before the coroutine had scheduled its next wait. Stepping
    // by 1 ms and delivering posted events each time keeps follow-up waits at their exact start.
    for (qint64 i = 0; i < ms; ++i) {
        clock.advance(1);
        QCoreApplication::sendPostedEvents();
    }
}

QImage paintAt(const Slash &slash, qreal progress, QSize size = { 220, 220 })
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents. Clearing it first makes any non-zero alpha proof of
    // painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    SlashPainter(slash, progress).paint(&painter, size);
    return image;
}

bool isBlank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

/// A stroke through the centre of a 220 × 220 area, from the far left to the far right.
Slash horizontalSlash()
{
    // The first two draws of 0.5 put the centre at (110, 110). With the stroke length of 1999 the
    // line runs from x = -889.5 to x = 1109.5.
    return SlashPainter::makeSlash(QSizeF(220, 220), 0.5, 0.5, 0.0, 0.6);
}

} // namespace

class TestSlashEffect : public QObject
{
    Q_OBJECT

    FakeHapticTaps m_haptics;

private Q_SLOTS:
    void init()
    {
        // Runs before each test and each data row, so a registration or tap count left by the
        // previous one cannot leak in.
        PlatformRegistry::instance().clear();
        PlatformRegistry::instance().registerService(channel::haptics, &m_haptics);
        m_haptics.heavyTaps = 0;
    }
    void cleanup() { PlatformRegistry::instance().clear(); }

    void strokeGeometry_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QList<qreal>>("r");
        // Stands for the top of a random range that excludes 1, where rounding could push the
        // centre onto its excluded upper limit.
        const qreal justBelowOne = 1 - 1e-9;
        QTest::newRow("all zero") << QSizeF(220, 220) << QList<qreal> { 0, 0, 0, 0 };
        QTest::newRow("all near one") << QSizeF(220, 220)
                                      << QList<qreal> { justBelowOne, justBelowOne, justBelowOne, justBelowOne };
        QTest::newRow("steep") << QSizeF(220, 220) << QList<qreal> { 0.1, 0.9, 0.25, 0.3 };
        QTest::newRow("diagonal, wide area") << QSizeF(400, 120) << QList<qreal> { 0.7, 0.2, 0.125, 0.99 };
        QTest::newRow("shallow, tall area") << QSizeF(90, 500) << QList<qreal> { 0.33, 0.66, 0.51, 0.5 };
    }

    void strokeGeometry()
    {
        QFETCH(QSizeF, size);
        QFETCH(QList<qreal>, r);
        const Slash slash = SlashPainter::makeSlash(size, r[0], r[1], r[2], r[3]);
        // The stroke extends equally to both sides, so the midpoint recovers the chosen centre. In
        // a 220 wide area it must lie from 88 up to, but not including, 132.
        const QPointF centre = (slash.start + slash.end) / 2;
        QVERIFY(centre.x() >= 0.4 * size.width() && centre.x() < 0.6 * size.width());
        QVERIFY(centre.y() >= 0.4 * size.height() && centre.y() < 0.6 * size.height());
        // Each end is 999.5 from the centre, farther than any point of the largest area used here,
        // whose diagonal is about 508.
        QCOMPARE(QLineF(slash.start, slash.end).length(), 1999.0);
        // Both ends lie outside the area, so the line crosses it from edge to edge.
        const QRectF area(QPointF(0, 0), size);
        QVERIFY(!area.contains(slash.start));
        QVERIFY(!area.contains(slash.end));
        QCOMPARE(slash.color.alpha(), 255);
        // Saturation and lightness are the same for every row, whatever was drawn. The small
        // tolerance absorbs rounding in the colour conversion.
        QVERIFY(qAbs(slash.color.toHsl().hslSaturationF() - 0.7) < 0.01);
        QVERIFY(qAbs(slash.color.toHsl().lightnessF() - 0.25) < 0.01);
    }

    void opacityRisesToTheMiddleAndFallsBack_data()
    {
        QTest::addColumn<qreal>("progress");
        QTest::addColumn<qreal>("strength");
        // The expected values form a triangle, 1 - |2p - 1|: a progress of 0.25 gives 1 - 0.5 =
        // 0.5.
        QTest::newRow("start") << 0.0 << 0.0;
        QTest::newRow("quarter") << 0.25 << 0.5;
        QTest::newRow("middle") << 0.5 << 1.0;
        QTest::newRow("three quarters") << 0.75 << 0.5;
        QTest::newRow("end") << 1.0 << 0.0;
    }

    void opacityRisesToTheMiddleAndFallsBack()
    {
        QFETCH(qreal, progress);
        QFETCH(qreal, strength);
        QCOMPARE(SlashPainter::strength(progress), strength);
    }

    void paintsNothingAtTheEndsOfTheStroke()
    {
        QVERIFY(isBlank(paintAt(horizontalSlash(), 0)));
        // At progress 1 the line spans the whole area, so only its zero opacity can leave the
        // image blank.
        QVERIFY(isBlank(paintAt(horizontalSlash(), 1)));
    }

    void paintsACoreWithABlurredGlowUpToTheHead()
    {
        const Slash slash = horizontalSlash();
        const QImage middle = paintAt(slash, 0.5); // head at the centre, full opacity
        const int y = int(slash.start.y());
        // x = 60 lies behind the head, which is at x = 110 at this moment, so the core is already
        // drawn there.
        const QRgb core = middle.pixel(60, y);
        QCOMPARE(qAlpha(core), 255);
        QCOMPARE(QColor(core).rgb(), slash.color.rgb());
        QVERIFY(qAlpha(middle.pixel(60, y + 12)) > 0); // glow beyond the 10-wide core
        QCOMPARE(qAlpha(middle.pixel(60, y + 40)), 0); // beyond the blur's reach
        QCOMPARE(qAlpha(middle.pixel(170, y)), 0); // past the head

        // A quarter of 1999 from x = -889.5 puts the head near x = -390, still left of the area.
        QVERIFY(isBlank(paintAt(slash, 0.25))); // the head has not reached the area yet
        // Half strength: the core at 50 % over a faint glow.
        const int alpha = qAlpha(paintAt(slash, 0.75).pixel(110, y));
        // Half of 255 is about 128 for the core alone. The glow beneath can only add to it, hence
        // the range above that value.
        QVERIFY2(alpha >= 128 && alpha <= 160, qPrintable(QString::number(alpha)));
    }

    void drawsRandomNumbersInOrder()
    {
        SlashEffectWidget widget;
        widget.setSize(QSizeF(220, 220));
        // Exactly four numbers, in the order makeSlash() takes them. A fifth draw would find the
        // list empty.
        QList<qreal> script { 0.1, 0.9, 0.3, 0.7 };
        widget.setRandomSource([&script] { return script.takeFirst(); });
        widget._initQueue();
        QCOMPARE(widget.queue().size(), 1);
        const Slash expected = SlashPainter::makeSlash(QSizeF(220, 220), 0.1, 0.9, 0.3, 0.7);
        QCOMPARE(widget.queue().first().start, expected.start);
        QCOMPARE(widget.queue().first().end, expected.end);
        QCOMPARE(widget.queue().first().color, expected.color);
    }

    void withoutASizeOneTapAndDoneAtOnce()
    {
        SlashEffectWidget widget;
        QSignalSpy complete(&widget, &SlashEffectWidget::complete);
        // Without a size no stroke can be laid out, so the queue stays empty. _playNext() then
        // taps and completes in the same call.
        widget._initQueue();
        QVERIFY(widget.queue().isEmpty());
        widget._playNext();
        QCOMPARE(m_haptics.heavyTaps, 1);
        QCOMPARE(complete.count(), 1);
        QVERIFY(!widget.playing());
    }

    void playsOneStrokeThenPausesThenCompletes()
    {
        ScopedFakeClock clock(DateTime::currentLocal());
        SlashEffectWidget widget;
        widget.setSize(QSizeF(220, 220));
        // Four draws shape the stroke and the fifth sets its length: 100 + 0.5 * 500 = 350 ms.
        QList<qreal> script { 0.5, 0.5, 0.0, 0.2, 0.5 }; // the last one: 100 + 250 ms
        widget.setRandomSource([&script] { return script.takeFirst(); });
        QSignalSpy complete(&widget, &SlashEffectWidget::complete);
        widget._initQueue();
        widget._playNext();
        QCOMPARE(m_haptics.heavyTaps, 1);
        QVERIFY(widget.playing());

        // 175 of 350 ms is half the stroke. Another 174 ms reach 349, where it still plays, and
        // one more ends it.
        run(clock, 175);
        QCOMPARE(widget.progress(), 0.5);
        run(clock, 174);
        QVERIFY(widget.playing());
        run(clock, 1);
        QVERIFY(!widget.playing());
        QCOMPARE(widget.index(), 1);
        // The pause lasts 80 ms, so nothing happens after 79.
        run(clock, 79);
        QCOMPARE(complete.count(), 0);
        QCOMPARE(m_haptics.heavyTaps, 1);
        run(clock, 1);
        // The second tap belongs to the _playNext() call that finds the queue used up: it taps
        // first and then completes.
        QCOMPARE(m_haptics.heavyTaps, 2);
        QCOMPARE(complete.count(), 1);
    }

    void strokeLengthStaysWithin100And599Ms_data()
    {
        QTest::addColumn<qreal>("r");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("shortest") << 0.0 << qint64(100);
        // 100 plus just under 500 is cut down to 599, so 600 ms is never reached.
        QTest::newRow("longest") << 1 - 1e-12 << qint64(599);
    }

    void strokeLengthStaysWithin100And599Ms()
    {
        QFETCH(qreal, r);
        QFETCH(qint64, ms);
        ScopedFakeClock clock(DateTime::currentLocal());
        SlashEffectWidget widget;
        widget.setSize(QSizeF(50, 50));
        QList<qreal> script { 0, 0, 0, 0, r };
        widget.setRandomSource([&script] { return script.takeFirst(); });
        widget._initQueue();
        widget._playNext();
        run(clock, ms - 1);
        QVERIFY(widget.playing());
        run(clock, 1);
        QVERIFY(!widget.playing());
    }

    void goingAwayMidStrokeNeverCompletes()
    {
        ScopedFakeClock clock(DateTime::currentLocal());
        auto widget = std::make_unique<SlashEffectWidget>();
        widget->setSize(QSizeF(220, 220));
        bool completed = false;
        connect(widget.get(), &SlashEffectWidget::complete, this, [&completed] { completed = true; });
        widget->_initQueue();
        widget->_playNext();
        // Any stroke lasts at least 100 ms, so 50 ms is mid-stroke even with the default random
        // source.
        run(clock, 50);
        widget.reset();
        // Longer than the longest stroke plus the pause, 599 + 80 ms, so a surviving timer would
        // have shown itself.
        run(clock, 1000);
        QVERIFY(!completed);
        QCOMPARE(m_haptics.heavyTaps, 1);
    }

    void aScheduledTapStillComesAfterTheControlHasGone()
    {
        ScopedFakeClock clock(DateTime::currentLocal());
        auto widget = std::make_unique<SlashEffectWidget>();
        widget->setSize(QSizeF(220, 220));
        QList<qreal> script { 0, 0, 0, 0, 0 }; // a 100 ms stroke
        widget->setRandomSource([&script] { return script.takeFirst(); });
        widget->_initQueue();
        widget->_playNext();
        // The stroke ends at 100 ms and the pause at 180 ms, so the widget is destroyed while the
        // next tap is already scheduled. The tap must not depend on the widget being alive.
        run(clock, 120); // in the pause
        widget.reset();
        run(clock, 100);
        QCOMPARE(m_haptics.heavyTaps, 2);
    }
};

QTEST_MAIN(TestSlashEffect)
#include "test_slash_effect.moc"
