#pragma once

#include <QString>

namespace quendra {

/// Where the leading emoji of a task or step name sits: the shared pattern of the home screen,
/// the task card and focus mode. It works on UTF-16 code units: ©, ®, any unit from U+2000 to
/// U+3300, or a high surrogate D83C–D83E with the unit after it (U+1F000 to U+1FBFF).
struct EmojiMatch
{
    qsizetype start = -1;
    qsizetype length = 0;

    bool found() const { return start >= 0; }
};

/// The face shown when a name carries no emoji.
inline const QString kFallbackEmoji = QStringLiteral("\U0001F47E");

/// The first match of the emoji pattern in text.
EmojiMatch findFirstEmoji(const QString &text);

/// The first emoji of name (a following variation selector or joiner is not part of it), or 👾.
QString extractEmoji(const QString &name);

/// text without its first emoji, trimmed of white space.
QString removeFirstEmoji(const QString &text);

} // namespace quendra
