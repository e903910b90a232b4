/*
 * Shows inline Markdown by turning its spans into formatted runs of a private text document and
 * painting that document. A changed text or style rebuilds the document, which then lays it out,
 * updates the implicit size and first baseline, and requests a repaint. A changed width repeats
 * just the layout and repaint. Tags become embedded objects drawn by the chip handler, and strike
 * lines are painted separately over the finished text.
 */
#include "markdown_text_item.h"

#include "markdown/markdown_chip.h"
#include "markdown/markdown_inline.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

const QColor kCodeBackground(0xFFEEEEEE);

} // namespace

MarkdownTextItem::MarkdownTextItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_document(std::make_unique<QTextDocument>())
    , m_chip(new MarkdownChip(this))
{
    setAntialiasing(true);
    m_document->setDocumentMargin(0);
    m_document->setUndoRedoEnabled(false);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document->setDefaultTextOption(option);
    // Must come before the first rebuild(): laying out a tag asks this handler for the chip's
    // size.
    m_document->documentLayout()->registerHandler(MarkdownChip::objectType, m_chip);
    rebuild();
}

// Defined where QTextDocument is a complete type, which the unique_ptr needs to delete it.
MarkdownTextItem::~MarkdownTextItem() = default;

void MarkdownTextItem::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    // Rebuilding before the signal lets listeners read the new implicit size and baseline.
    rebuild();
    Q_EMIT textChanged();
}

// Generates the style setters with one shared pattern: ignore an equal value, otherwise store it,
// rebuild and emit styleChanged(). They rebuild fully because colours and weights are written into
// the document's runs.
#define QUENDRA_STYLE_SETTER(Setter, Type, member)                                                                     \
    void MarkdownTextItem::Setter(Type value)                                                                          \
    {                                                                                                                  \
        if (member == value)                                                                                           \
            return;                                                                                                    \
        member = value;                                                                                                \
        rebuild();                                                                                                     \
        Q_EMIT styleChanged();                                                                                         \
    }

QUENDRA_STYLE_SETTER(setColor, const QColor &, m_color)
QUENDRA_STYLE_SETTER(setAmbientColor, const QColor &, m_ambientColor)
QUENDRA_STYLE_SETTER(setBold, bool, m_bold)
QUENDRA_STYLE_SETTER(setPixelSize, int, m_pixelSize)
QUENDRA_STYLE_SETTER(setFontFamily, const QString &, m_fontFamily)
QUENDRA_STYLE_SETTER(setVerticalPadding, qreal, m_verticalPadding)

#undef QUENDRA_STYLE_SETTER

QVariantList MarkdownTextItem::spans() const
{
    // Parses the text again on each call and returns the runs in reading order, as maps of style
    // name and text.
    QVariantList list;
    const QList<InlineSpan> runs = inlineSpans(m_text);
    for (const InlineSpan &span : runs)
        list.append(QVariantMap { { u"style"_s, inlineStyleName(span.style) }, { u"text"_s, span.text } });
    return list;
}

void MarkdownTextItem::rebuild()
{
    // An empty family name means the application's default font. The size is kept at 1 or more
    // because QFont rejects pixel sizes of zero or less.
    QFont base = m_fontFamily.isEmpty() ? QFont() : QFont(m_fontFamily);
    base.setPixelSize(std::max(1, m_pixelSize));
    m_document->setDefaultFont(base);
    m_document->clear();

    QTextCharFormat plain;
    plain.setForeground(m_color);
    plain.setFontWeight(m_bold ? QFont::Bold : QFont::Normal);
    // Styled runs start from the surrounding place's style, not the line's.
    QTextCharFormat ambient;
    ambient.setForeground(m_ambientColor);
    ambient.setFontWeight(QFont::Normal);

    QTextCursor cursor(m_document.get());
    const QList<InlineSpan> runs = inlineSpans(m_text);
    for (const InlineSpan &span : runs) {
        QTextCharFormat format = ambient;
        switch (span.style) {
        case InlineSpan::Style::plain:
            format = plain;
            break;
        case InlineSpan::Style::boldItalic:
            format.setFontWeight(QFont::Bold);
            format.setFontItalic(true);
            break;
        case InlineSpan::Style::bold:
            format.setFontWeight(QFont::Bold);
            break;
        case InlineSpan::Style::italic:
            format.setFontItalic(true);
            break;
        case InlineSpan::Style::strike:
            // Marks the run for drawStrikeLines(), which finds it by this property after layout.
            format.setProperty(strikeProperty, true);
            break;
        case InlineSpan::Style::code:
            // Code starts again from the line's own style, so it keeps the item's colour and
            // weight, unlike the other styled runs.
            format = plain;
            format.setFontFamilies({ u"monospace"_s });
            format.setFontFixedPitch(true);
            format.setBackground(kCodeBackground);
            break;
        case InlineSpan::Style::tag: {
            QTextCharFormat chip;
            chip.setObjectType(MarkdownChip::objectType);
            chip.setProperty(MarkdownChip::tagProperty, span.text);
            chip.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            // One placeholder character stands for the whole tag, whose text travels in the
            // format's property. The continue then skips the normal insertion, which would show
            // the tag a second time as text.
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), chip);
            continue;
        }
        }
        cursor.insertText(span.text, format);
    }
    relayout();
    update();
}

void MarkdownTextItem::relayout()
{
    // Before the item has a width, -1 turns off wrapping at a fixed width, so the implicit width
    // reflects unwrapped lines.
    m_document->setTextWidth(width() > 0 ? width() : -1);
    // An idle document lays out lazily; asking for its size lays it out now, on this thread.
    const QSizeF size = m_document->size();
    setImplicitWidth(std::ceil(m_document->idealWidth()));
    // Padding counts at top and bottom: a text height of 19.2 with padding 2 gives 23.2, rounded
    // up to 24.
    setImplicitHeight(std::ceil(size.height() + 2 * m_verticalPadding));

    // Measured from the item's top edge, so it begins with the padding that paint() shifts by.
    // With padding 4 and a first line at 0 with ascent 15, the baseline is 19.
    qreal baseline = m_verticalPadding;
    const QTextLayout *layout = m_document->firstBlock().layout();
    if (layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineAt(0);
        baseline += layout->position().y() + line.y() + line.ascent();
    }
    if (baseline != m_firstBaseline) {
        m_firstBaseline = baseline;
        Q_EMIT layoutChanged();
    }
}

void MarkdownTextItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Wrapping depends on the width alone, so a new height needs no new layout.
    if (newGeometry.width() != oldGeometry.width()) {
        relayout();
        update();
    }
}

void MarkdownTextItem::paint(QPainter *painter)
{
    // The shift also applies to the strike lines drawn below, which use the document's
    // coordinates.
    painter->translate(0, m_verticalPadding);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, m_color);
    m_document->documentLayout()->draw(painter, context);
    drawStrikeLines(painter);
}

void MarkdownTextItem::drawStrikeLines(QPainter *painter) const
{
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.boolProperty(strikeProperty))
                continue;
            // A run's format holds just the attributes set on it; resolving against the default
            // font fills in the rest, such as the pixel size.
            const QFontMetricsF metrics(format.font().resolve(m_document->defaultFont()));
            painter->setPen(QPen(format.foreground().color(), std::max(1.0, metrics.lineWidth())));
            // Fragment positions count from the document's start but text lines count from their
            // block's, so the block's position is subtracted.
            const int start = fragment.position() - block.position();
            const int end = start + fragment.length();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const int from = std::max(start, line.textStart());
                const int to = std::min(end, line.textStart() + line.textLength());
                if (from >= to)
                    continue;
                // A little above the middle of the x-height: through Latin letters and through the
                // middle of CJK characters alike.
                const qreal rise = metrics.xHeight() * 0.6;
                // on a pixel centre, so a one-pixel line stays crisp
                const qreal y = std::floor(layout->position().y() + line.y() + line.ascent() - rise) + 0.5;
                const qreal x0 = layout->position().x() + line.cursorToX(from);
                const qreal x1 = layout->position().x() + line.cursorToX(to);
                painter->drawLine(QPointF(x0, y), QPointF(x1, y));
            }
        }
    }
}

} // namespace quendra
