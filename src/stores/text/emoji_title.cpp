#include "emoji_title.h"

#include "emoji.h"

namespace quendra {

bool isEmoji(const QString &text)
{
    return findFirstEmoji(text).found();
}

EmojiTitle splitEmojiTitle(const QString &name)
{
    EmojiTitle out { QString(), name };
    if (name.isEmpty())
        return out;
    // One extended grapheme cluster, so flags and joined sequences stay whole.
    const QString first = name.left(graphemeAround(name, 0, 1).length);
    if (!isEmoji(first))
        return out;
    out.emoji = first;
    out.title = name.mid(first.size()).trimmed();
    if (out.title.isEmpty())
        out.title = name;
    return out;
}

} // namespace quendra
