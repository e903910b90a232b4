/*
 * Finds the first UTF-16 unit that fits the emoji pattern and widens the hit to its whole grapheme
 * cluster. extractEmoji and removeFirstEmoji both go through findFirstEmoji, so the part one
 * returns is the part the other cuts out.
 */
#include "emoji.h"

#include <QTextBoundaryFinder>

namespace quendra {

namespace {

bool isSingleUnitEmoji(char16_t unit)
{
    return unit == 0x00A9 || unit == 0x00AE || (unit >= 0x2000 && unit <= 0x3300);
}

bool isEmojiLead(char16_t unit)
{
    return unit == 0xD83C || unit == 0xD83D || unit == 0xD83E;
}

} // namespace

EmojiMatch graphemeAround(const QString &text, qsizetype start, qsizetype length)
{
    // An empty range or one outside the text gives the default match, for which found() is false.
    if (start < 0 || length <= 0 || start + length > text.size())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(start);
    // The hit can lie inside its cluster, so the start moves back as well as the end forward. In
    // 1️⃣ (the digit, U+FE0F, U+20E3) the pattern first fits U+20E3 at index 2; the boundary
    // before it is 0, and the result is start 0, length 3.
    const qsizetype from = finder.isAtBoundary() ? start : finder.toPreviousBoundary();
    finder.setPosition(start + length);
    const qsizetype to = finder.isAtBoundary() ? start + length : finder.toNextBoundary();
    return { qMax<qsizetype>(from, 0), (to < 0 ? text.size() : to) - qMax<qsizetype>(from, 0) };
}

namespace {

EmojiMatch findFirstPatternUnit(const QString &text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text.at(i).unicode();
        if (isSingleUnitEmoji(unit))
            return { i, 1 };
        // The second unit's class is D000–DFFF as the pattern has it, not just low surrogates.
        if (isEmojiLead(unit) && i + 1 < n) {
            const char16_t next = text.at(i + 1).unicode();
            if (next >= 0xD000 && next <= 0xDFFF)
                return { i, 2 };
        }
    }
    return {};
}

} // namespace

EmojiMatch findFirstEmoji(const QString &text)
{
    const EmojiMatch unit = findFirstPatternUnit(text);
    return unit.found() ? graphemeAround(text, unit.start, unit.length) : unit;
}

QString extractEmoji(const QString &name)
{
    const EmojiMatch match = findFirstEmoji(name);
    return match.found() ? name.mid(match.start, match.length) : kFallbackEmoji;
}

QString removeFirstEmoji(const QString &text)
{
    const EmojiMatch match = findFirstEmoji(text);
    if (!match.found())
        return text.trimmed();
    QString rest = text;
    rest.remove(match.start, match.length);
    // Only the ends are trimmed: spaces on both sides of an emoji in the middle stay.
    return rest.trimmed();
}

} // namespace quendra
