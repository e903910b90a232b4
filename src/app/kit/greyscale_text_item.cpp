/*
 * Paints text from the emoji font in greys and keeps the finished picture between repaints. A
 * changed text or pixel size goes through relayout(), which sets the implicit size, drops the
 * cached image and asks for a repaint. paint() rebuilds the cache when it is missing or no longer
 * fits the item's size or the screen's scale.
 */
#include "greyscale_text_item.h"

#include "text/emoji_runs.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QQuickWindow>
#include <cmath>

namespace quendra {

GreyscaleTextItem::GreyscaleTextItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    relayout();
}

void GreyscaleTextItem::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    relayout();
    Q_EMIT textChanged();
}

void GreyscaleTextItem::setPixelSize(int size)
{
    if (m_pixelSize == size)
        return;
    m_pixelSize = size;
    relayout();
    Q_EMIT pixelSizeChanged();
}

QFont GreyscaleTextItem::font() const
{
    // It greys out an emoji: drawn from the colour font at the size the open tile uses.
    QFont font(kEmojiFontFamily);
    font.setPixelSize(m_pixelSize);
    return font;
}

void GreyscaleTextItem::relayout()
{
    const QFontMetricsF metrics(font());
    setImplicitSize(std::ceil(metrics.horizontalAdvance(emojiGlyphs(m_text))), std::ceil(metrics.height()));
    m_cache = {};
    update();
}

// The weights add up to 1, so the grey can't exceed the alpha and the pixel stays validly
// premultiplied. Half-transparent red (128, 0, 0, alpha 128) becomes grey 27 with alpha 128. The
// source keeps its pixels, because scanLine() detaches shared data.
QImage GreyscaleTextItem::toGreyscale(const QImage &source)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            // Premultiplied channels give a premultiplied grey.
            const int grey = qRound(0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p));
            line[x] = qRgba(grey, grey, grey, qAlpha(p));
        }
    }
    return image;
}

void GreyscaleTextItem::paint(QPainter *painter)
{
    if (m_text.isEmpty() || width() <= 0 || height() <= 0)
        return;
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The cache is measured in device pixels: a 24 × 28 item at scale 2 needs 48 × 56.
    if (m_cache.isNull() || m_cacheScale != scale || m_cache.size() != (size() * scale).toSize()) {
        QImage image((size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font());
        p.setPen(Qt::black);
        p.drawText(QRectF(QPointF(0, 0), size()), Qt::AlignCenter, emojiGlyphs(m_text));
        // Drawing has to end before the pixels are converted.
        p.end();
        m_cache = toGreyscale(image);
        m_cache.setDevicePixelRatio(scale);
        m_cacheScale = scale;
    }
    painter->drawImage(QRectF(QPointF(0, 0), size()), m_cache);
}

} // namespace quendra
