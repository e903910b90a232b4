/*
 * Measures how long the time grid and the hourly chart take to draw themselves, by painting them
 * with QPainter into a QImage, with no window shown. The _data functions supply the device pixel
 * ratios, and meanPaintMs does the timing for both displays.
 */
#include "features/start/hourly_task_chart.h"
#include "features/start/time_grid_widget.h"
#include "store_fixture.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// Mean milliseconds of one paint over many, into a fresh premultiplied image each time as the
// scene graph's painted-item texture is.
template <typename Paint> double meanPaintMs(QSize size, qreal dpr, Paint paint)
{
    // The image has size * dpr pixels while the painter keeps logical coordinates: a 398 x 58
    // chart at 2x fills 796 x 116 pixels.
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    constexpr int kRounds = 2000;
    for (int i = 0; i < 50; ++i) { // warm the glyph caches
        QPainter p(&image);
        paint(&p);
    }
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRounds; ++i) {
        // Clears the last round's drawing so that translucent edges do not build up. The fill lies
        // inside the timed loop and is part of the mean.
        image.fill(Qt::transparent);
        QPainter p(&image);
        paint(&p);
    }
    return timer.nsecsElapsed() / 1e6 / kRounds;
}

} // namespace

/// What one repaint of the dashboard's displays costs.
class BenchTimeDisplays : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timeGridRepaint_data()
    {
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }
    void timeGridRepaint()
    {
        QFETCH(qreal, dpr);
        const UnifiedTimeGridPainter grid = TimeGridWidget::gridFor(*DateTime::parse(u"2024-05-01T12:30:00"_s), true);
        const QSizeF size = UnifiedTimeGridPainter::canvasSize(24);
        const double ms = meanPaintMs(size.toSize(), dpr, [&](QPainter *p) { grid.paint(p, size); });
        std::printf("time grid, 96 dots and 24 labels at %.0fx: %.3f ms per repaint\n", dpr, ms);
        QVERIFY(ms > 0);
    }

    void hourlyChartRepaint_data()
    {
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }
    void hourlyChartRepaint()
    {
        QFETCH(qreal, dpr);
        StoreFixture f;
        TodoList todos;
        // i % 9 spreads the 200 tasks over hours 00 to 08: the first two hours get 23 each and the
        // other seven 22.
        for (int i = 0; i < 200; ++i) {
            auto t = std::make_shared<Todo>();
            t->completeTime = *DateTime::parse(u"2024-05-01T%1:10:00"_s.arg(qlonglong(i % 9), 2, 10, QChar(u'0')));
            todos.append(t);
        }
        f.todos->todosModel()->append(todos);
        HourlyTaskChart chart;
        chart.setSize(QSizeF(398, 58));
        chart.finishFadeIn();
        const double ms = meanPaintMs(chart.size().toSize(), dpr, [&](QPainter *p) { chart.paint(p); });
        std::printf("hourly chart, 24 cells at %.0fx: %.3f ms per repaint\n", dpr, ms);
        QVERIFY(ms > 0);
    }
};

// Drawing text needs a QGuiApplication for its fonts, so the guiless main of the other benchmarks
// would not do.
QTEST_MAIN(BenchTimeDisplays)
#include "bench_time_displays.moc"
