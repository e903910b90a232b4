/*
 * Keeps the quarter-hour grid in step with the clock and the 24-hour setting. The constructor
 * builds the first grid and starts a repeating timer; timer ticks and setting changes both lead to
 * refresh(). That builds a candidate grid and swaps it in only when it would look different.
 */
#include "time_grid_widget.h"

#include "platform/clock.h"
#include "settings/app_settings.h"

namespace quendra {

TimeGridWidget::TimeGridWidget(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_painter(gridFor(Clock::instance().now(), AppSettings::instance().showTimer24Hours()))
{
    setAntialiasing(true);
    const QSizeF canvas = UnifiedTimeGridPainter::canvasSize(m_painter.hourCount());
    setImplicitSize(canvas.width(), canvas.height());

    m_timer = Clock::instance().createTimer(this);
    m_timer->setSingleShot(false);
    connect(m_timer, &Timer::timeout, this, &TimeGridWidget::refresh);
    m_timer->start(kRefreshMs);
    connect(&AppSettings::instance(), &AppSettings::showTimer24HoursChanged, this, &TimeGridWidget::refresh);
}

// With allDay off, 14:37 gives 16 columns from hour 8 with quarter 2 current, and 07:59 gives 8
// columns from hour 0 with quarter 3.
UnifiedTimeGridPainter TimeGridWidget::gridFor(const DateTime &now, bool allDay)
{
    const DateTime local = now.toLocal();
    const int hour = local.hour();
    const int quarter = local.minute() / 15;
    int hourCount = 24;
    int firstHour = 0;
    if (!allDay) {
        hourCount = hour >= 8 ? 16 : 8;
        firstHour = hour >= 8 ? 8 : 0;
    }
    return { hourCount, UnifiedTimeGridPainter::kRows, firstHour, hour, quarter, UnifiedTimeGridPainter::kDotRadius };
}

void TimeGridWidget::refresh()
{
    const UnifiedTimeGridPainter next = gridFor(Clock::instance().now(), AppSettings::instance().showTimer24Hours());
    // Compared before m_painter is replaced, because that still holds the grid last asked to be
    // painted.
    if (!next.shouldRepaint(m_painter))
        return;
    m_painter = next;
    const QSizeF canvas = UnifiedTimeGridPainter::canvasSize(m_painter.hourCount());
    setImplicitSize(canvas.width(), canvas.height());
    ++m_repaintCount;
    update();
    Q_EMIT gridChanged();
}

void TimeGridWidget::paint(QPainter *painter)
{
    m_painter.paint(painter, size());
}

} // namespace quendra
