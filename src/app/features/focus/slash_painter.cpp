/*
 * Computes and draws one slash stroke at a given progress. makeSlash() turns random numbers into a
 * line and colour, head() gives the point the stroke has reached and strength() how visible it is.
 * paint() combines these, laying a blurred glow first and the sharp core line over it.
 */
#include "slash_painter.h"

#include "alpha_blur.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <numbers>

namespace quendra {

namespace {

// The glow is soft, so it is drawn and blurred at half resolution and scaled up.
constexpr qreal kGlowScale = 0.5;

} // namespace

QPointF SlashPainter::head(const Slash &slash, qreal progress)
{
    return slash.start + (slash.end - slash.start) * progress;
}

qreal SlashPainter::strength(qreal progress)
{
    if (progress <= 0 || progress >= 1)
        return 0;
    // Rises to full at the middle and falls again: 0.25 and 0.75 both give 0.5.
    return progress < 0.5 ? 2 * progress : 2 * (1 - progress);
}

Slash SlashPainter::makeSlash(const QSizeF &size, qreal r1, qreal r2, qreal r3, qreal r4)
{
    // Keeps the centre in the middle fifth of each side: at width 400, r1 from 0 to 1 gives x from
    // 160 to 240.
    const QPointF centre((0.4 + 0.2 * r1) * size.width(), (0.4 + 0.2 * r2) * size.height());
    const qreal angle = 2 * std::numbers::pi * r3;
    const QPointF reach(halfLength * std::cos(angle), halfLength * std::sin(angle));
    return Slash { centre - reach, centre + reach, darkColor(r4) };
}

QColor SlashPainter::darkColor(qreal r)
{
    // fmod wraps the hue into range, so 1.25 gives the same colour as 0.25.
    return QColor::fromHslF(float(std::fmod(r, 1.0)), 0.7f, 0.25f, 1.0f).toRgb();
}

void SlashPainter::paint(QPainter *painter, const QSizeF &size) const
{
    // Strength is zero at both ends, so the costly blur is skipped there.
    if (m_progress <= 0 || m_progress >= 1 || size.isEmpty())
        return;
    const QPointF tip = head(m_slash, m_progress);
    const qreal s = strength(m_progress);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    paintGlow(painter, size, tip, glowOpacity * s);

    QColor core = m_slash.color;
    core.setAlphaF(float(s));
    painter->setPen(QPen(core, coreWidth, Qt::SolidLine, Qt::RoundCap));
    painter->drawLine(m_slash.start, tip);
    painter->restore();
}

void SlashPainter::paintGlow(QPainter *painter, const QSizeF &size, const QPointF &tip, qreal opacity) const
{
    // Room for the blur beyond the area, so the glow of the line just outside still shows.
    const qreal margin = std::ceil(3 * glowSigma);
    const QRectF area(-margin, -margin, size.width() + 2 * margin, size.height() + 2 * margin);
    const QSize pixels(int(std::ceil(area.width() * kGlowScale)), int(std::ceil(area.height() * kGlowScale)));

    QImage mask(pixels, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(kGlowScale, kGlowScale);
        // Shifts the area's corner to the mask's origin, so the line can be drawn in item
        // coordinates.
        p.translate(margin, margin);
        p.setPen(QPen(Qt::black, glowWidth, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(m_slash.start, tip);
    }
    // Sigma shrinks with the mask, or the blur would look twice as wide after scaling up.
    blurAlpha(mask, glowSigma * kGlowScale);

    // Tint the blurred mask with the stroke's colour (premultiplied).
    QImage glow(pixels, QImage::Format_ARGB32_Premultiplied);
    const QRgb rgb = m_slash.color.rgb();
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar *in = mask.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(glow.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const int a = in[x];
            // The premultiplied format needs colour scaled by alpha: red 200 at alpha 127 is
            // stored as 99.
            out[x] = qRgba(qRed(rgb) * a / 255, qGreen(rgb) * a / 255, qBlue(rgb) * a / 255, a);
        }
    }

    painter->save();
    // Multiplied in, so an opacity already set on the painter still counts.
    painter->setOpacity(painter->opacity() * opacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(area, glow);
    painter->restore();
}

} // namespace quendra
