#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QVariantList>

namespace quendra {

/// One run of a line's inline markup, delimiters removed.
struct InlineSpan
{
    enum class Style { plain, boldItalic, bold, italic, strike, code, tag };
    Style style = Style::plain;
    QString text;

    bool operator==(const InlineSpan &) const = default;
};

/// The styled runs of one line: the inline pattern's matches left to right without overlap,
/// with the text between them plain.
QList<InlineSpan> inlineSpans(const QString &text);

/// The inline pattern: bold-italic, triple underscore, bold, italic, strike, code, tag.
const QRegularExpression &inlinePattern();

QString inlineStyleName(InlineSpan::Style style);

} // namespace quendra
