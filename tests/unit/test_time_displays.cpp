/*
 * Checks two time displays: the grid of quarter-hour dots, with a column per hour and a row per
 * quarter, and the chart of tasks completed in each hour of the day. The rules are tested on plain
 * values first, through gridFor, dotAt, getHourlyTaskCounts and getColor. Painting is then checked
 * by drawing into a QImage and reading single pixels. The live behaviour runs on the fixture's
 * clock, which stands still until a test sets or advances it, so the fixture has to exist before
 * the widget or chart.
 */
#include "features/start/hourly_task_chart.h"
#include "features/start/time_grid_widget.h"
#include "store_fixture.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

using Dot = UnifiedTimeGridPainter::Dot;

// The text must be a valid date and time, as the parsed result is dereferenced unchecked.
DateTime at(const char *text)
{
    return *DateTime::parse(QString::fromLatin1(text));
}

// Every dot of a grid as a row-by-row text: '#' past, 'o' present, '.' to come.
QStringList dots(const UnifiedTimeGridPainter &grid)
{
    QStringList rows;
    for (int row = 0; row < grid.rows(); ++row) {
        QString line;
        for (int column = 0; column < grid.hourCount(); ++column) {
            const Dot d = grid.dotAt(row, column);
            line += d == Dot::past ? u'#' : d == Dot::present ? u'o' : u'.';
        }
        rows.append(line);
    }
    return rows;
}

TodoPtr doneAt(const char *time)
{
    auto todo = std::make_shared<Todo>();
    todo->name = u"t"_s;
    todo->completeTime = at(time);
    return todo;
}

} // namespace

/// The dashboard's quarter-hour grid and the completions-per-hour chart.
class TestTimeDisplays : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The day scale has two halves that meet at 08:00, and the first two rows stand on either side
    // of that border. The present dot is found from hour and quarter: 12:30 is column 12, row 2,
    // so rows 0 and 1 of that column are past and row 3 is to come. Each extra hour widens the
    // canvas by 14: 8 more columns take 312 to 424.
    void gridModes_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<int>("hourCount");
        QTest::addColumn<int>("firstHour");
        QTest::addColumn<qreal>("canvasWidth");
        QTest::addColumn<QStringList>("dots");
        QTest::newRow("07:59, day scale: 0 to 7")
            << u"2024-05-01T07:59:59"_s << false << 8 << 0 << 312.0
            << QStringList { u"########"_s, u"########"_s, u"########"_s, u"#######o"_s };
        QTest::newRow("08:00, day scale: 8 to 23") << u"2024-05-01T08:00:00"_s << false << 16 << 8 << 424.0
                                                   << QStringList { u"o..............."_s, u"................"_s,
                                                          u"................"_s, u"................"_s };
        QTest::newRow("12:30, 24 hours") << u"2024-05-01T12:30:00"_s << true << 24 << 0 << 536.0
                                         << QStringList { u"#############..........."_s, u"#############..........."_s,
                                                u"############o..........."_s, u"############............"_s };
        QTest::newRow("00:14, 24 hours") << u"2024-05-01T00:14:00"_s << true << 24 << 0 << 536.0
                                         << QStringList { u"o"_s + QString(23, u'.'), QString(24, u'.'),
                                                QString(24, u'.'), QString(24, u'.') };
    }
    void gridModes()
    {
        QFETCH(QString, time);
        QFETCH(bool, allDay);
        QFETCH(int, hourCount);
        QFETCH(int, firstHour);
        QFETCH(qreal, canvasWidth);
        QFETCH(QStringList, dots);
        const UnifiedTimeGridPainter grid = TimeGridWidget::gridFor(*DateTime::parse(time), allDay);
        QCOMPARE(grid.hourCount(), hourCount);
        QCOMPARE(grid.firstHour(), firstHour);
        QCOMPARE(UnifiedTimeGridPainter::canvasSize(hourCount), QSizeF(canvasWidth, 72));
        // The fetched variable hides the function of the same name, hence the leading colons.
        QCOMPARE(::dots(grid), dots);
    }

    void paintedDotsHaveTheirColours()
    {
        // 12:30 on the 24-hour scale, painted on its designed canvas.
        const UnifiedTimeGridPainter grid = TimeGridWidget::gridFor(at("2024-05-01T12:30:00"), true);
        const QSizeF size = UnifiedTimeGridPainter::canvasSize(24);
        QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        grid.paint(&painter, size);
        painter.end();
        // The dots share the height above a strip of 20 units: (72 - 20) / 4 gives rows 13 high.
        // The lambda below reads the middle of a dot's cell, away from its softened edge.
        const qreal w = size.width() / 24;
        const qreal r = (size.height() - 20) / 4;
        auto pixel
            = [&](int row, int column) { return image.pixelColor(int(column * w + w / 2), int(row * r + r / 2)); };
        QCOMPARE(pixel(0, 0), QColor(0x0F, 0x17, 0x2A));
        QCOMPARE(pixel(1, 12), QColor(0x0F, 0x17, 0x2A));
        QCOMPARE(pixel(2, 12), QColor(0x4F, 0x8F, 0xD6));
        // #DCE5F1 at 45 % over white.
        const QColor future = pixel(3, 12);
        QVERIFY(qAbs(future.red() - 239) <= 2 && qAbs(future.green() - 243) <= 2 && qAbs(future.blue() - 249) <= 2);
        // The hour labels sit in the bottom 12 units, grey.
        bool labelInk = false;
        for (int y = int(size.height()) - 12; y < int(size.height()) && !labelInk; ++y)
            for (int x = int(12 * w); x < int(13 * w); ++x)
                labelInk = labelInk || image.pixelColor(x, y) != QColor(Qt::white);
        QVERIFY(labelInk);
    }

    void repaintsOnlyWhenTheQuarterOrHoursChange()
    {
        StoreFixture f;
        f.clock.setNow(at("2024-05-01T12:30:00"));
        AppSettings::instance().setShowTimer24Hours(true);
        TimeGridWidget widget;
        QCOMPARE(widget.implicitWidth(), 536.0);
        QSignalSpy changed(&widget, &TimeGridWidget::gridChanged);
        // Many refreshes pass in this time, yet all fall in the quarter that began at 12:30, so
        // none may repaint.
        f.clock.advance(14 * 60'000 + 50'000); // 12:44:50, refreshed every 10 s
        QCOMPARE(widget.repaintCount(), 0);
        f.clock.advance(10'000); // 12:45:00
        QCOMPARE(widget.repaintCount(), 1);
        // Quarters count from 0, so minute 45 is quarter 3.
        QCOMPARE(widget.currentQuarter(), 3);
        QCOMPARE(changed.count(), 1);

        // Switching the scale at night keeps the first hour but not the columns.
        f.clock.setNow(at("2024-05-01T05:00:00"));
        // The advance lets the refresh timer fire, which is when the widget notices the new time.
        f.clock.advance(10'000);
        QCOMPARE(widget.repaintCount(), 2);
        // At 05:00 both scales start at hour 0 and the quarter is the same. Only the column count
        // differs, 24 against 8, so the repaint check has to include it.
        AppSettings::instance().setShowTimer24Hours(false);
        QCOMPARE(widget.repaintCount(), 3);
        QCOMPARE(widget.hourCount(), 8);
        QCOMPARE(widget.implicitWidth(), 312.0);
    }

    void theTimerGoesWithTheWidget()
    {
        StoreFixture f;
        auto widget = std::make_unique<TimeGridWidget>();
        QCOMPARE(f.clock.activeTimerCount(), 1);
        widget.reset();
        QCOMPARE(f.clock.activeTimerCount(), 0);
        // A timer left behind would now call into the destroyed widget.
        f.clock.advance(30'000);
    }

    void hourlyCountsTodayBeforeNow()
    {
        TodoList todos = {
            doneAt("2024-05-01T00:00:00"), // exactly midnight: not counted
            doneAt("2024-04-30T23:59:59"), // yesterday
            doneAt("2024-05-01T00:00:01"), doneAt("2024-05-01T09:15:00"),
            doneAt("2024-05-01T15:00:00"), // exactly now: not counted
            doneAt("2024-05-01T16:00:00"), // later
            std::make_shared<Todo>(), // open
        };
        for (int i = 0; i < 12; ++i)
            todos.append(doneAt("2024-05-01T13:05:00"));
        // Both ends of the span are open: midnight itself and the present moment are left out,
        // while one second past midnight counts for hour 0. The twelve tasks at 13:05 are all
        // counted; there is no cap at 10.
        const QList<int> counts = HourlyTaskChart::getHourlyTaskCounts(todos, at("2024-05-01T15:00:00"));
        QList<int> expected(24, 0);
        expected[0] = 1;
        expected[9] = 1;
        expected[13] = 12;
        QCOMPARE(counts, expected);
        QCOMPARE(HourlyTaskChart::getColor(counts[13]), QColor(0x4F, 0x8F, 0xD6));
    }

    // White is kept for zero. From 1 to 9 the colour darkens step by step, and from 10 on it is
    // the accent blue, which the twelve tasks of hourlyCountsTodayBeforeNow confirm above the
    // limit.
    void heatColours_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("0") << 0 << QColor(Qt::white);
        QTest::newRow("1") << 1 << QColor(241, 245, 249);
        QTest::newRow("5") << 5 << QColor(169, 190, 211);
        QTest::newRow("9") << 9 << QColor(95, 127, 174);
        QTest::newRow("10") << 10 << QColor(0x4F, 0x8F, 0xD6);
    }
    void heatColours()
    {
        QFETCH(int, count);
        QFETCH(QColor, colour);
        QCOMPARE(HourlyTaskChart::getColor(count), colour);
    }

    void chartFollowsTheTaskList()
    {
        StoreFixture f;
        f.clock.setNow(at("2024-05-01T15:30:00"));
        HourlyTaskChart chart;
        chart.setStore(f.todos);
        QCOMPARE(chart.currentHour(), 15);
        QSignalSpy changed(&chart, &HourlyTaskChart::countsChanged);
        TodoList twelve;
        for (int i = 0; i < 12; ++i)
            twelve.append(doneAt("2024-05-01T15:10:00"));
        // Twelve tasks added in one call must give one signal, not twelve.
        f.todos->todosModel()->append(twelve);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(chart.counts().at(15), 12);

        // Painted: cell 15 is accent blue and says 12.
        chart.setSize(QSizeF(398, 0));
        // The width is set first because the height follows from it.
        chart.setHeight(chart.implicitHeight());
        // Ends the fade at once, as colours read in the middle of it would be blends.
        chart.finishFadeIn();
        QImage image(chart.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        // Transparent, so the white expected in cell 3 must have been painted by the chart and
        // cannot be the background.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        chart.paint(&painter);
        painter.end();
        const qreal cell = chart.cellSize();
        // Twelve cells to a row with gaps of 10: (398 - 11 * 10) / 12 = 24. Cell 15 is thus the
        // fourth in the second row, and its probe point is (105, 37).
        QCOMPARE(cell, 24.0);
        const QPointF corner(3 * (cell + 10) + 3, cell + 10 + 3); // inside cell 15, off the label
        QCOMPARE(image.pixelColor(corner.toPoint()), QColor(0x4F, 0x8F, 0xD6));
        const QPointF otherCell(3 * (cell + 10) + 3, 3); // cell 3: none done, white
        QCOMPARE(image.pixelColor(otherCell.toPoint()), QColor(Qt::white));
    }
};

// Needs the GUI application, unlike a guiless test, because the painters draw text with fonts.
QTEST_MAIN(TestTimeDisplays)
#include "test_time_displays.moc"
