/*
 * Paints text through an offscreen image so that colour effects stay within the glyphs. The
 * setters ignore an unchanged value; otherwise they store it, schedule a repaint and signal, and
 * those for text and font also recompute the implicit size. paint() draws the glyphs, lays the
 * tint and then the shimmer over them, and copies the finished image to the item.
 */
#include "effect_text.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <cmath>

namespace quendra {

EffectText::EffectText(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    updateImplicitSize();
}

void EffectText::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    updateImplicitSize();
    update();
    Q_EMIT textChanged();
}

void EffectText::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    updateImplicitSize();
    update();
    Q_EMIT fontChanged();
}

void EffectText::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void EffectText::setTintColor(const QColor &color)
{
    if (m_tintColor == color)
        return;
    m_tintColor = color;
    update();
    Q_EMIT tintColorChanged();
}

void EffectText::setTintStrength(qreal strength)
{
    strength = std::clamp(strength, 0.0, 1.0);
    // qFuzzyCompare works relative to the operands and is of no use at 0; adding 1 keeps both at 1
    // or more.
    if (qFuzzyCompare(m_tintStrength + 1, strength + 1))
        return;
    m_tintStrength = strength;
    update();
    Q_EMIT tintStrengthChanged();
}

void EffectText::setShimmerColor(const QColor &color)
{
    if (m_shimmerColor == color)
        return;
    m_shimmerColor = color;
    update();
    Q_EMIT shimmerColorChanged();
}

void EffectText::setShimmerPhase(qreal phase)
{
    // Shifted by 2 so that the default -1 and the start 0 compare as 1 and 2.
    if (qFuzzyCompare(m_shimmerPhase + 2, phase + 2))
        return;
    m_shimmerPhase = phase;
    update();
    Q_EMIT shimmerPhaseChanged();
}

void EffectText::updateImplicitSize()
{
    const QFontMetricsF metrics(m_font);
    setImplicitSize(std::ceil(metrics.horizontalAdvance(m_text)), std::ceil(metrics.height()));
}

void EffectText::paint(QPainter *painter)
{
    if (m_text.isEmpty() || width() <= 0 || height() <= 0)
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Sized in device pixels while drawing stays in item units: at ratio 1.5 an item 100 wide gets
    // 150 pixels.
    QImage layer(
        QSize(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr))), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);

    QPainter p(&layer);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.setFont(m_font);
    p.setPen(m_color);
    const QRectF box(0, 0, width(), height());
    p.drawText(box, Qt::AlignCenter, m_text);

    // Effects cover only what the glyphs cover.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    if (m_tintStrength > 0) {
        QColor tint = m_tintColor;
        // Scales the colour's own alpha: 0.5 at strength 0.4 gives 0.2.
        tint.setAlphaF(float(tint.alphaF() * m_tintStrength));
        p.fillRect(box, tint);
    }
    if (m_shimmerPhase >= 0) {
        // A soft band a third of the width wide, travelling from left of the text to right of it.
        const qreal band = width() / 3;
        // At width 300 the band is 100: phase 0 puts the gradient at -200 to 0 and phase 1 at 300
        // to 500, both outside the item.
        const qreal centre = -band + m_shimmerPhase * (width() + 2 * band);
        QLinearGradient gradient(centre - band, 0, centre + band, 0);
        QColor clear = m_shimmerColor;
        clear.setAlpha(0);
        gradient.setColorAt(0, clear);
        gradient.setColorAt(0.5, m_shimmerColor);
        gradient.setColorAt(1, clear);
        p.fillRect(box, gradient);
    }
    // Painting on the layer has to end before it serves as a source.
    p.end();
    painter->drawImage(box, layer);
}

} // namespace quendra
