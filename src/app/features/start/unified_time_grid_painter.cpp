/*
 * Draws a grid of hours by quarters as coloured dots with hour numbers below. Each grid is a plain
 * value that holds the time it stands for, so two of them can be compared to decide on a repaint.
 * paint() classifies every dot against the current hour and quarter, then places ready-made images
 * and texts. Those come from caches kept per thread and shared by the grids painted there.
 */
#include "unified_time_grid_painter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

const QColor kPast(0x0F, 0x17, 0x2A);
const QColor kPresent(0x4F, 0x8F, 0xD6);
// The light border colour at 45 % opacity.
const QColor kFuture(0xDC, 0xE5, 0xF1, 115);
const QColor kLabel(0x64, 0x74, 0x8B);

QFont labelFont()
{
    QFont font(u"Roboto"_s);
    font.setPixelSize(9);
    font.setWeight(QFont::Normal);
    return font;
}

// Hour numbers laid out once; painting only places them.
struct Labels
{
    QFont font = labelFont();
    std::array<QStaticText, 24> texts;
    std::array<qreal, 24> widths {};

    Labels()
    {
        // Measured with the same font that lays out the texts, because paint() centres each number
        // by this width.
        const QFontMetricsF metrics(font);
        for (int h = 0; h < 24; ++h) {
            texts[h].setText(QString::number(h));
            texts[h].setTextFormat(Qt::PlainText);
            texts[h].setPerformanceHint(QStaticText::AggressiveCaching);
            texts[h].prepare(QTransform(), font);
            widths[h] = metrics.horizontalAdvance(QString::number(h));
        }
    }
};

// Per thread: the scene graph may paint on its render thread.
const Labels &labels()
{
    thread_local const Labels instance;
    return instance;
}

// The three dots drawn once per scale and radius; placing an image is several times cheaper than
// filling an antialiased circle.
struct DotSprites
{
    qreal scale = 0;
    qreal radius = 0;
    std::array<QImage, 3> images;

    const QImage &get(UnifiedTimeGridPainter::Dot dot, qreal forScale, qreal forRadius)
    {
        // Both values start at 0, so the first call with a real scale builds all three images;
        // later calls rebuild them only when the scale or radius changes.
        if (forScale != scale || forRadius != radius) {
            scale = forScale;
            radius = forRadius;
            // Leaves one unit around the circle for its soft edge, rounded up to whole pixels:
            // radius 3.5 needs 9 units, which is 14 pixels at scale 1.5.
            const int side = int(std::ceil((2 * radius + 2) * scale));
            for (int i = 0; i < 3; ++i) {
                QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter p(&image);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                // The loop index doubles as the enum value, so the order of Dot must match the
                // image slots that get() reads.
                p.setBrush(UnifiedTimeGridPainter::dotColor(UnifiedTimeGridPainter::Dot(i)));
                p.drawEllipse(QPointF(side / 2.0, side / 2.0), radius * scale, radius * scale);
                p.end();
                // Set only after drawing, which is why the circle above is given in device pixels;
                // from here on the image is placed in logical units.
                image.setDevicePixelRatio(scale);
                images[i] = image;
            }
        }
        return images[int(dot)];
    }
};

DotSprites &dotSprites()
{
    thread_local DotSprites instance;
    return instance;
}

} // namespace

UnifiedTimeGridPainter::UnifiedTimeGridPainter(
    int hourCount, int rows, int firstHour, int currentHour, int currentQuarter, qreal dotRadius)
    : m_hourCount(hourCount)
    , m_rows(rows)
    , m_firstHour(firstHour)
    , m_currentHour(currentHour)
    , m_currentQuarter(currentQuarter)
    , m_dotRadius(dotRadius)
{ }

QSizeF UnifiedTimeGridPainter::canvasSize(int hourCount)
{
    // 24 hours give a width of 536, 16 give 424 and 8 give 312.
    return { hourCount * 14.0 + 200.0, kCanvasHeight };
}

UnifiedTimeGridPainter::Dot UnifiedTimeGridPainter::dotAt(int row, int column) const
{
    // With first hour 8 and the time in quarter 2 of hour 14, column 6 is the current hour: rows 0
    // and 1 are past, row 2 is present and row 3 is future.
    const int hour = m_firstHour + column;
    if (hour < m_currentHour || (hour == m_currentHour && row < m_currentQuarter))
        return Dot::past;
    if (hour == m_currentHour && row == m_currentQuarter)
        return Dot::present;
    return Dot::future;
}

QColor UnifiedTimeGridPainter::dotColor(Dot dot)
{
    switch (dot) {
    case Dot::past:
        return kPast;
    case Dot::present:
        return kPresent;
    case Dot::future:
        break;
    }
    return kFuture;
}

bool UnifiedTimeGridPainter::shouldRepaint(const UnifiedTimeGridPainter &old) const
{
    // The column count counts too: switching the 24-hour scale at night keeps the first hour.
    return old.m_currentHour != m_currentHour || old.m_currentQuarter != m_currentQuarter
        || old.m_firstHour != m_firstHour || old.m_hourCount != m_hourCount;
}

void UnifiedTimeGridPainter::paint(QPainter *painter, const QSizeF &size) const
{
    // Both counts are divisors below.
    if (m_hourCount <= 0 || m_rows <= 0)
        return;
    const qreal columnWidth = size.width() / m_hourCount;
    // The lowest 20 units are kept for the hour numbers: a height of 72 leaves 52, or 13 for each
    // of four rows.
    const qreal rowHeight = (size.height() - 20) / m_rows;

    painter->save();
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    DotSprites &sprites = dotSprites();
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_hourCount; ++column) {
            const QImage &dot = sprites.get(dotAt(row, column), scale, m_dotRadius);
            // Taken from the real pixel width, so the rounding up in the sprite does not push the
            // dot off its centre.
            const qreal half = dot.width() / scale / 2;
            const QPointF centre(column * columnWidth + columnWidth / 2, row * rowHeight + rowHeight / 2);
            painter->drawImage(centre - QPointF(half, half), dot);
        }
    }

    const Labels &text = labels();
    painter->setFont(text.font);
    painter->setPen(kLabel);
    // Static text is placed by its top edge, not its baseline; at a height of 72 the numbers start
    // at 60.
    const qreal top = size.height() - 12;
    for (int column = 0; column < m_hourCount; ++column) {
        const int hour = m_firstHour + column;
        // The label arrays hold hours 0 to 23 only, so a column beyond them keeps its dots but
        // gets no number.
        if (hour < 0 || hour > 23)
            continue;
        const qreal x = column * columnWidth + (columnWidth - text.widths[hour]) / 2;
        painter->drawStaticText(QPointF(x, top), text.texts[hour]);
    }
    // Gives the caller back its own font and pen.
    painter->restore();
}

} // namespace quendra
