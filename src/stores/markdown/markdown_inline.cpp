/*
 * Cuts a line into styled runs with one regular expression whose alternatives each capture a
 * delimiter and then its content. inlineSpans() walks the matches and fills the gaps between them
 * with plain runs. Its table refers to the pattern's groups by number, so the two must be changed
 * together.
 */
#include "markdown_inline.h"

#include "markdown_patterns.h"

using namespace Qt::StringLiterals;

namespace quendra {

const QRegularExpression &inlinePattern()
{
    // Longer delimiters come first: if bold were tried before bold-italic, "***a***" would give a
    // bold "*a" and a stray "*". The back-references make a run close with the delimiter that
    // opened it.
    static const QRegularExpression re = markdownPattern(
        u"(\\*\\*\\*)(.*?)\\1|(___)(.*?)\\3|(\\*\\*|__)(.*?)\\5|(\\*|_)(.*?)\\7|(~~)(.*?)\\9|(`)(.*?)\\11|"
        "(#)([\\u4e00-\\u9fa5a-zA-Z0-9]+)"_s);
    return re;
}

QList<InlineSpan> inlineSpans(const QString &text)
{
    // Group of each alternative's opening delimiter, and the style it gives its content.
    static constexpr std::pair<int, InlineSpan::Style> kAlternatives[] = {
        { 1, InlineSpan::Style::boldItalic },
        { 3, InlineSpan::Style::bold },
        { 5, InlineSpan::Style::bold },
        { 7, InlineSpan::Style::italic },
        { 9, InlineSpan::Style::strike },
        { 11, InlineSpan::Style::code },
        { 13, InlineSpan::Style::tag },
    };
    QList<InlineSpan> spans;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = inlinePattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > last)
            spans.append({ InlineSpan::Style::plain, text.mid(last, m.capturedStart() - last) });
        for (const auto &[group, style] : kAlternatives) {
            // Only one alternative takes part in a match. In "a **b** c" group 5 holds "**" and
            // group 6 "b", giving plain "a ", bold "b", plain " c".
            if (m.hasCaptured(group)) {
                spans.append({ style, m.captured(group + 1) });
                break;
            }
        }
        last = m.capturedEnd();
    }
    // A line without markup becomes one plain run here; an empty line gives no runs.
    if (last < text.size())
        spans.append({ InlineSpan::Style::plain, text.mid(last) });
    return spans;
}

QString inlineStyleName(InlineSpan::Style style)
{
    switch (style) {
    case InlineSpan::Style::plain:
        return u"plain"_s;
    case InlineSpan::Style::boldItalic:
        return u"boldItalic"_s;
    case InlineSpan::Style::bold:
        return u"bold"_s;
    case InlineSpan::Style::italic:
        return u"italic"_s;
    case InlineSpan::Style::strike:
        return u"strike"_s;
    case InlineSpan::Style::code:
        return u"code"_s;
    case InlineSpan::Style::tag:
        return u"tag"_s;
    }
    return {};
}

} // namespace quendra
