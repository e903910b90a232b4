#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace quendra {

/// One slash stroke, in the control's own coordinates.
struct Slash
{
    QPointF start;
    QPointF end;
    QColor color;
};

/// Paints one slash at a progress from 0 to 1: a line from the start to the moving head, a
/// blurred glow under a solid core, both brightening to the middle of the stroke and fading out.
class SlashPainter
{
public:
    SlashPainter(const Slash &slash, qreal progress)
        : m_slash(slash)
        , m_progress(progress)
    { }

    /// Paints onto an area of the given size; nothing at progress 0 or 1 and beyond.
    void paint(QPainter *painter, const QSizeF &size) const;

    /// The point at fraction progress of the way from start to end.
    static QPointF head(const Slash &slash, qreal progress);
    /// 0 at both ends of the stroke, 1 at its middle.
    static qreal strength(qreal progress);

    /// A stroke through an area of size: r1, r2 place the centre in the middle fifth, r3 turns
    /// it, r4 picks the hue (all uniform in [0, 1)).
    static Slash makeSlash(const QSizeF &size, qreal r1, qreal r2, qreal r3, qreal r4);
    /// A dark colour: hue 360 × r, saturation 0.7, lightness 0.25, opaque.
    static QColor darkColor(qreal r);

    static constexpr qreal halfLength = 999.5;
    static constexpr qreal glowWidth = 12;
    static constexpr qreal glowSigma = 8;
    static constexpr qreal glowOpacity = 0.4;
    static constexpr qreal coreWidth = 10;

private:
    void paintGlow(QPainter *painter, const QSizeF &size, const QPointF &tip, qreal opacity) const;

    Slash m_slash;
    qreal m_progress;
};

} // namespace quendra
