#pragma once

#include <QColor>
#include <QFont>
#include <QSizeF>

class QPainter;

namespace quendra {

/// Paints the quarter-hour grid: one column per hour, four dots per column (one per quarter),
/// dark for the quarters gone by, accent blue for the current one, faint for those to come, and
/// the hour numbers under the columns.
class UnifiedTimeGridPainter
{
public:
    enum class Dot { past, present, future };

    static constexpr int kRows = 4;
    static constexpr qreal kDotRadius = 3.5;
    static constexpr qreal kCanvasHeight = 72;

    UnifiedTimeGridPainter() = default;
    UnifiedTimeGridPainter(
        int hourCount, int rows, int firstHour, int currentHour, int currentQuarter, qreal dotRadius);

    int hourCount() const { return m_hourCount; }
    int rows() const { return m_rows; }
    int firstHour() const { return m_firstHour; }
    int currentHour() const { return m_currentHour; }
    int currentQuarter() const { return m_currentQuarter; }
    qreal dotRadius() const { return m_dotRadius; }

    /// The canvas the grid is designed for: hour count × 14 + 200 wide, 72 high.
    static QSizeF canvasSize(int hourCount);
    /// The state of the dot in row (quarter, top to bottom) and column.
    Dot dotAt(int row, int column) const;
    static QColor dotColor(Dot dot);
    /// Whether a grid painted as old must be painted again to look like this one.
    bool shouldRepaint(const UnifiedTimeGridPainter &old) const;

    void paint(QPainter *painter, const QSizeF &size) const;

private:
    int m_hourCount = 24;
    int m_rows = kRows;
    int m_firstHour = 0;
    int m_currentHour = 0;
    int m_currentQuarter = 0;
    qreal m_dotRadius = kDotRadius;
};

} // namespace quendra
