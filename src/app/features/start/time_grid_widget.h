#pragma once

#include "date_time.h"
#include "unified_time_grid_painter.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quendra {

class Timer;

/// The dashboard's quarter-hour grid. Takes the time when created and every 10 seconds, and
/// repaints only when the hour, the quarter or the shown hours change. Its implicit size is the
/// designed canvas; given less width it packs the columns closer.
class TimeGridWidget : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int hourCount READ hourCount NOTIFY gridChanged)
    Q_PROPERTY(int firstHour READ firstHour NOTIFY gridChanged)
    Q_PROPERTY(int currentHour READ currentHour NOTIFY gridChanged)
    Q_PROPERTY(int currentQuarter READ currentQuarter NOTIFY gridChanged)

public:
    static constexpr int kRefreshMs = 10'000;

    explicit TimeGridWidget(QQuickItem *parent = nullptr);

    int hourCount() const { return m_painter.hourCount(); }
    int firstHour() const { return m_painter.firstHour(); }
    int currentHour() const { return m_painter.currentHour(); }
    int currentQuarter() const { return m_painter.currentQuarter(); }
    const UnifiedTimeGridPainter &painter() const { return m_painter; }
    /// How many times a new painting was asked for (not counting size changes).
    int repaintCount() const { return m_repaintCount; }

    /// The grid for a time and the 24-hour preference: all day, 8 to 23, or 0 to 7.
    static UnifiedTimeGridPainter gridFor(const DateTime &now, bool allDay);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void gridChanged();

private:
    /// Takes the time again and repaints when the grid looks different.
    void refresh();

    UnifiedTimeGridPainter m_painter;
    QPointer<Timer> m_timer;
    int m_repaintCount = 0;
};

} // namespace quendra
