#pragma once

#include <QString>

namespace quendra {

/// Where the leading emoji of a task or step name sits: the shared pattern of the home screen,
/// the task card and focus mode. It finds ©, ®, any UTF-16 unit from U+2000 to U+3300, or a high
/// surrogate D83C–D83E with the unit after it (U+1F000 to U+1FBFF), and then spans the whole
/// user-perceived character around that unit, so 🧍‍♂️, 🏳️‍🌈, 1️⃣ and 👍🏽 are never cut.
struct EmojiMatch
{
    qsizetype start = -1;
    qsizetype length = 0;

    bool found() const { return start >= 0; }
};

/// The face shown when a name carries no emoji.
inline const QString kFallbackEmoji = QStringLiteral("\U0001F47E");

/// The first match of the emoji pattern in text, widened to its grapheme cluster.
EmojiMatch findFirstEmoji(const QString &text);

/// The grapheme cluster of text that holds the units [start, start + length).
EmojiMatch graphemeAround(const QString &text, qsizetype start, qsizetype length);

/// The first emoji of name with its selectors, skin tone and joined parts, or 👾.
QString extractEmoji(const QString &name);

/// text without its first emoji, trimmed of white space.
QString removeFirstEmoji(const QString &text);

} // namespace quendra
