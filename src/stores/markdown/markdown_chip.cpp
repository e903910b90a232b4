/*
 * Measures and paints a tag as an inline object of a QTextDocument. The layout asks
 * intrinsicSize() how much room to reserve, and drawObject() later fills the rectangle it is
 * given. Both rely on the same constants and on chipFont(), so a change to one must be matched in
 * the other or the word no longer fits its chip.
 */
#include "markdown_chip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>

namespace quendra {

namespace {

constexpr qreal kPadding = 5;
constexpr qreal kIconSize = 15;
constexpr qreal kGap = 3;
constexpr qreal kRadius = 5;
const QColor kGreen(0xFF4CAF50);

QFont chipFont(const QTextDocument *doc)
{
    // Built from the document's default font, so bold, italic or larger text around the chip does
    // not alter it.
    QFont font = doc->defaultFont();
    font.setPixelSize(10);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

/// A bookmark outline in a 24-unit box, the way icon fonts draw it.
QPainterPath bookmarkPath()
{
    QPainterPath path;
    path.moveTo(6.5, 4);
    path.lineTo(17.5, 4);
    path.lineTo(17.5, 20);
    path.lineTo(12, 16.8);
    path.lineTo(6.5, 20);
    path.closeSubpath();
    return path;
}

} // namespace

QSizeF MarkdownChip::intrinsicSize(QTextDocument *doc, int, const QTextFormat &format)
{
    const QFontMetricsF metrics(chipFont(doc));
    const qreal textWidth = metrics.horizontalAdvance(format.property(tagProperty).toString());
    // A word 30 wide gives 5 + 15 + 3 + 30 + 5 = 58; the height is at least 5 + 15 + 5 = 25.
    return { kPadding + kIconSize + kGap + textWidth + kPadding,
        kPadding + std::max(kIconSize, metrics.height()) + kPadding };
}

void MarkdownChip::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int, const QTextFormat &format)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(kGreen);
    painter->drawRoundedRect(rect, kRadius, kRadius);

    // 15 / 24 = 0.625, which also thins the 2.0 pen to 1.25.
    const qreal scale = kIconSize / 24.0;
    const QPointF iconOrigin(rect.left() + kPadding, rect.center().y() - kIconSize / 2);
    // The inner save and restore keep the icon's translation and scale away from the text below.
    painter->save();
    painter->translate(iconOrigin);
    painter->scale(scale, scale);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(bookmarkPath());
    painter->restore();

    painter->setFont(chipFont(doc));
    painter->setPen(Qt::white);
    const QRectF textRect(rect.left() + kPadding + kIconSize + kGap, rect.top(),
        rect.width() - 2 * kPadding - kIconSize - kGap, rect.height());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, format.property(tagProperty).toString());
    painter->restore();
}

} // namespace quendra
