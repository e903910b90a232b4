/*
 * Steps the reward celebrations through time: the point card's timeline, the overlay that shows
 * the card, the confetti as a bare particle simulation and as an item in a window. Card animations
 * run on a ScopedFakeClock, so their time passes only in advance(). Confetti is moved by step() or
 * advanceFrames(), and one test lets real frames finish it. The overlay finds its window through
 * PlatformRegistry, so window tests register a WindowedManager first and clear the registry before
 * that local object is destroyed.
 */
#include "fake_clock.h"
#include "features/celebrations/celebration_director.h"
#include "features/celebrations/confetti_burst.h"
#include "features/celebrations/confetti_system.h"
#include "features/celebrations/point_card_animation.h"
#include "features/celebrations/point_overlay.h"
#include "reward_test_support.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// Dereferenced during static initialisation, before main() runs, so the literal has to parse.
const DateTime kStart = *DateTime::parse(u"2024-05-01T09:00:00"_s);

// The parameters are the values the tests vary: the angle is in degrees with 90 straight up, a
// spread of 0 sends all particles the same way, and ticks is the life in frames.
ConfettiOptions rewardBurst(int count = 150, double angle = 90, double spread = 130, int ticks = 100)
{
    ConfettiOptions o;
    o.particleCount = count;
    o.angle = angle;
    o.spread = spread;
    o.startVelocity = 45;
    o.decay = 0.9;
    o.gravity = 1;
    o.drift = 0;
    o.flat = false;
    o.scalar = 1;
    // A fraction of the area, not pixels: in 400 by 800 the burst starts at (200, 480).
    o.origin = QPointF(0.5, 0.6);
    o.ticks = ticks;
    o.colors = ConfettiOptions::celebrationColors();
    return o;
}

// Counts pixels whose red, green or blue differs from the background. Alpha is masked out, and a
// faintly blended edge counts as much as a solid pixel.
int paintedPixels(const QImage &image, QRgb background)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF);
    }
    return n;
}

} // namespace

class TestPointCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void curves()
    {
        // The curves are pinned by their character instead of sampled in full: in-out passes
        // through its middle, in starts slower than linear, out starts faster, and out-back goes
        // past 1 before it settles there.
        QCOMPARE(PointCardAnimation::easeInOut().valueForProgress(0.5), 0.5);
        QVERIFY(PointCardAnimation::easeInOut().valueForProgress(0.2) < 0.2);
        QVERIFY(PointCardAnimation::easeOutBack().valueForProgress(0.7) > 1.0); // it overshoots
        QCOMPARE(PointCardAnimation::easeOutBack().valueForProgress(1.0), 1.0);
        QVERIFY(PointCardAnimation::easeOut().valueForProgress(0.2) > 0.2);
        QVERIFY(PointCardAnimation::easeIn().valueForProgress(0.5) < 0.5);
    }

    void timeline()
    {
        ScopedFakeClock clock(kStart);
        PointCardAnimation card;
        card.setFromPoints(1000);
        card.setToPoints(1250);
        // Points are hundredths: 1250 - 1000 = 250, shown as +2.50.
        QCOMPARE(card.amountText(), u"+2.50"_s);
        QSignalSpy finished(&card, &PointCardAnimation::finished);
        card.start();
        QCOMPARE(card.shownPoints(), 1000);
        QCOMPARE(card.offset(), -0.3);
        QCOMPARE(card.opacity(), 0.0);

        double lowest = 0;
        // 24 steps of 16 ms make 384 ms. A single advance would jump over the overshoot, whose
        // largest positive offset is collected here.
        for (int t = 16; t <= 384; t += 16) {
            clock.advance(16);
            lowest = std::max(lowest, card.offset()); // below its place during the overshoot
        }
        QVERIFY(lowest > 0.0);
        // QCOMPARE leaves no tolerance around zero, so the entrance must end exactly in place.
        QCOMPARE(card.offset(), 0.0);
        QCOMPARE(card.opacity(), 1.0);
        // Brings the total to 500 ms, where half of the 250 points are counted: 1000 + 125 = 1125.
        clock.advance(500 - 384);
        QVERIFY(std::abs(card.shownPoints() - 1125) <= 3); // halfway through an even curve
        QCOMPARE(card.phase(), PointCardAnimation::Phase::countUp);
        // The count ends by 1000 ms. The hold then takes 900 ms, to 1900, and the exit 260 ms, to
        // 2160. The steps of 899 and 1, and of 129 and 1, pin both ends to the millisecond.
        clock.advance(500);
        QCOMPARE(card.shownPoints(), 1250);
        QCOMPARE(card.totalText(), u"12.50"_s);
        QCOMPARE(card.phase(), PointCardAnimation::Phase::hold);
        clock.advance(899);
        QCOMPARE(card.phase(), PointCardAnimation::Phase::hold);
        clock.advance(1);
        QCOMPARE(card.phase(), PointCardAnimation::Phase::exit);
        // Half of the exit, so offset and opacity must both lie strictly between their end values.
        clock.advance(130);
        QVERIFY(card.offset() < 0 && card.offset() > -0.2);
        QVERIFY(card.opacity() < 1 && card.opacity() > 0);
        clock.advance(129);
        QCOMPARE(finished.count(), 0);
        clock.advance(1); // 2160 ms in all
        QCOMPARE(finished.count(), 1);
        QCOMPARE(card.offset(), -0.2);
        QCOMPARE(card.opacity(), 0.0);
        // A timer still active here would mean that the finished card goes on ticking.
        QCOMPARE(clock.activeTimerCount(), 0);
    }

    void cancelStopsTheHold()
    {
        ScopedFakeClock clock(kStart);
        PointCardAnimation card;
        QSignalSpy finished(&card, &PointCardAnimation::finished);
        card.start();
        // 1200 ms is inside the hold, which lasts from 1000 to 1900. The 5000 ms after cancel() go
        // far beyond the usual end at 2160, yet the phase must not move and finished must not
        // fire.
        clock.advance(1200);
        card.cancel();
        clock.advance(5000);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(card.phase(), PointCardAnimation::Phase::hold);
    }

    void pointsText_data()
    {
        QTest::addColumn<qint64>("points");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << qint64(1000) << u"10.00"_s;
        QTest::newRow("cents") << qint64(1305) << u"13.05"_s;
        // The hundredths are padded to two digits, so 7 is 0.07 and not 0.7.
        QTest::newRow("below one") << qint64(7) << u"0.07"_s;
        // The sign belongs in front once; dividing and taking the remainder of -250 directly would
        // give a minus in both parts.
        QTest::newRow("negative") << qint64(-250) << u"-2.50"_s;
    }
    void pointsText()
    {
        QFETCH(qint64, points);
        QFETCH(QString, text);
        QCOMPARE(PointCardAnimation::pointsText(points), text);
    }

    void newerCardReplacesTheCurrentAtOnce()
    {
        ScopedFakeClock clock(kStart);
        QQuickView view;
        // Lets the view's engine find the QML modules in the resources, which it needs before the
        // overlay creates a card.
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        view.resize(400, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        WindowedManager wm(&view);
        // Drops services registered by an earlier test, which may point to objects already
        // destroyed.
        PlatformRegistry::instance().clear();
        PlatformRegistry::instance().registerService(channel::windowManager, &wm);

        ShowPointAnimation(1000, 1250, 3);
        QPointer<QQuickItem> first = PointOverlay::instance().current();
        QVERIFY(first);
        QCOMPARE(first->parentItem(), view.contentItem());
        QCOMPARE(first->findChild<QQuickItem *>(u"pointCardAmount"_s)->property("text").toString(), u"+2.50"_s);
        QQuickItem *tag = first->findChild<QQuickItem *>(u"pointCardComboTag"_s);
        QCOMPARE(tag->property("text").toString(), u"3连击"_s);
        QVERIFY(tag->isVisible());
        // Mapped into the card's coordinates, the left edge of the tag must lie past the card's
        // middle.
        QVERIFY(tag->mapToItem(first, QPointF(0, 0)).x() > first->width() / 2); // on the right
        QCOMPARE(first->width(), 400.0 - 24);
        // 1500 ms is in the first card's hold, so the second card arrives while the first is still
        // showing.
        clock.advance(1500);

        ShowPointAnimation(1250, 1300, 0);
        QPointer<QQuickItem> second = PointOverlay::instance().current();
        QVERIFY(second && second != first);
        // Deletion may come later through the event loop. Until then the old card must already be
        // hidden and out of the window, so either state is accepted.
        QVERIFY(!first || (!first->isVisible() && !first->parentItem()));
        QVERIFY(!second->findChild<QQuickItem *>(u"pointCardCombo"_s)->isVisible());
        // No time has passed for the second card, so it shows its starting total of 1250 points,
        // not the 1300 it counts to.
        QCOMPARE(second->findChild<QQuickItem *>(u"pointCardTotal"_s)->property("text").toString(), u"12.50"_s);

        // The second card gets its own full 2160 ms; whatever the first had left to run must not
        // end it early.
        clock.advance(2159);
        QCOMPARE(PointOverlay::instance().current(), second.data());
        clock.advance(1);
        QVERIFY(!PointOverlay::instance().current());
        QTRY_VERIFY(!second && !first);
        PlatformRegistry::instance().clear();
    }

    // A sign-out ends every celebration on show at once.
    void endAllTakesTheCardAndTheConfettiAway()
    {
        ScopedFakeClock clock(kStart);
        QQuickView view;
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        view.resize(400, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        WindowedManager wm(&view);
        PlatformRegistry::instance().clear();
        PlatformRegistry::instance().registerService(channel::windowManager, &wm);

        ShowPointAnimation(1000, 1250, 0);
        QPointer<QQuickItem> card = PointOverlay::instance().current();
        // Two bursts with different lives, so endAll() has to reach more than one and cannot rely
        // on them being nearly over.
        QPointer<ConfettiBurst> bursts[] = { ConfettiBurst::launch(view.contentItem(), rewardBurst()),
            ConfettiBurst::launch(view.contentItem(), rewardBurst(150, 90, 130, 500)) };
        QVERIFY(card && bursts[0] && bursts[1]);
        // Stands for an ordinary screen under the same parent. Ending the celebrations must not
        // simply empty the content item.
        QQuickItem keep(view.contentItem()); // the screens stay

        CelebrationDirector::endAll();
        QVERIFY(!PointOverlay::instance().current());
        for (const auto &burst : bursts)
            QVERIFY(!burst || (!burst->isVisible() && !burst->parentItem()));
        QCOMPARE(keep.parentItem(), view.contentItem());
        QTRY_VERIFY(!card && !bursts[0] && !bursts[1]);
        PlatformRegistry::instance().clear();
    }

    void withoutWindowNothingIsShown()
    {
        // With no window manager registered there is nowhere to put the card, and the call must
        // return without creating one.
        PlatformRegistry::instance().clear();
        ShowPointAnimation(0, 100, 1);
        QVERIFY(!PointOverlay::instance().current());
    }
};

class TestConfetti : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void spawnsAtTheOriginAndFliesAsAimed()
    {
        // A fixed seed makes the same particles on every run.
        QRandomGenerator random(7);
        ConfettiSystem system;
        system.spawn(rewardBurst(299, 90, 0), QSizeF(400, 800), random);
        QCOMPARE(system.particles().size(), size_t(299));
        for (const auto &p : system.particles()) {
            QCOMPARE(QPointF(p.x, p.y), QPointF(200, 480));
            // Each start velocity lies between half and one and a half times the 45 asked for.
            QVERIFY(p.velocity >= 22.5 && p.velocity <= 67.5);
        }
        QCOMPARE(system.particles().at(0).color, QColor(0xFF26CCFF));
        // With six colours, particle 7 takes colour 7 mod 6 = 1, the second in the list.
        QCOMPARE(system.particles().at(7).color, QColor(0xFFA25AFD)); // the six colours in turn
        system.step();
        for (const auto &p : system.particles()) {
            // The sideways part of a flight at 90 degrees is zero only up to floating-point
            // rounding, hence the small tolerance.
            QVERIFY(std::abs(p.x - 200) < 1e-6); // straight up
            QVERIFY(p.y < 480 - 22.5 * 0.99 + 3);
        }
    }

    void leansLeftAboveNinetyDegrees()
    {
        QRandomGenerator random(3);
        ConfettiSystem system;
        system.spawn(rewardBurst(200, 110, 100), QSizeF(400, 800), random);
        system.step();
        // Single particles may still fly to the right with this spread, so only the mean is
        // checked. In the sum 200 is the origin's x; in the quotient it is the number of
        // particles.
        double sum = 0;
        for (const auto &p : system.particles())
            sum += p.x - 200;
        QVERIFY(sum / 200 < -2);
    }

    void livesTicksFramesAndFades()
    {
        QRandomGenerator random(1);
        ConfettiSystem system;
        system.spawn(rewardBurst(20, 90, 45, 100), QSizeF(400, 800), random);
        std::vector<ConfettiSystem::Quad> quads;
        system.quads(quads);
        QVERIFY(quads.empty()); // nothing drawn before the first frame
        // Above any possible alpha, so the first comparison in the loop passes and later ones
        // demand a steady fade.
        double lastAlpha = 2;
        const auto meanY = [&system] {
            double y = 0;
            for (const auto &p : system.particles())
                y += p.y;
            return y / double(system.particles().size());
        };
        double yAtFrame30 = 0;
        // With 100 ticks, steps 1 to 99 report a living burst and the hundredth, after the loop,
        // reports the end.
        for (int frame = 1; frame < 100; ++frame) {
            QVERIFY(system.step());
            if (frame == 30)
                yAtFrame30 = meanY();
            system.quads(quads);
            QCOMPARE(quads.size(), size_t(20));
            QVERIFY(quads.front().color.alphaF() < lastAlpha);
            lastAlpha = quads.front().color.alphaF();
        }
        QVERIFY(!system.step());
        QVERIFY(!system.isAlive());
        // Gravity wins in the end: by now the burst is falling.
        QVERIFY(meanY() > yAtFrame30 + 100);
    }

    void drawsUnderTheSoftwareRendererAndRemovesItself()
    {
        QQuickView view;
        view.setColor(Qt::white);
        view.resize(400, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The pixel counts below are meant for the software renderer, so running the test with
        // another one fails here.
        QCOMPARE(view.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);

        QPointer<ConfettiBurst> burst = ConfettiBurst::launch(view.contentItem(), rewardBurst(150, 90, 130, 40));
        QVERIFY(burst);
        QCOMPARE(burst->size(), QSizeF(400, 800));
        QVERIFY(burst->autoRemove());
        // Moves the burst on by hand, so the confetti has left its starting point and covers
        // enough area to count in the grab.
        burst->advanceFrames(6);
        const QImage frame = view.grabWindow();
        QVERIFY2(paintedPixels(frame, 0xFFFFFFFF) > 1000, "the confetti is drawn");

        // Real frames drive it from here; it ends after its 40 frames and goes.
        QTRY_VERIFY(!burst.isNull() && burst->framesDrawn() > 3);
        // Attached while the burst still exists. The spy keeps its count after the burst has
        // deleted itself, so it can be read below.
        QSignalSpy finished(burst.data(), &ConfettiBurst::finished);
        QTRY_VERIFY_WITH_TIMEOUT(burst.isNull(), 5000);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(paintedPixels(view.grabWindow(), 0xFFFFFFFF), 0);
    }
};

// QTEST_MAIN takes one test class, and this program has two sharing one QGuiApplication. Each runs
// in its own scope, so the first object is gone before the second starts.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // qExec() returns nonzero on failure, and combining with OR keeps that even when the other
    // class passes.
    int status = 0;
    {
        TestPointCard t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestConfetti t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

#include "test_celebration.moc"
