/*
 * Splits a name into its first grapheme and the trimmed rest, provided that grapheme contains an
 * emoji match.
 */
#include "emoji_title.h"

#include "emoji.h"

#include <QTextBoundaryFinder>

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
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = finder.toNextBoundary();
    // Without a boundary (-1) the whole name counts as the first cluster.
    const QString first = name.left(end > 0 ? end : name.size());
    if (!isEmoji(first))
        return out;
    out.emoji = first;
    out.title = name.mid(first.size()).trimmed();
    // An emoji alone stays as title too: "👾" gives 👾 for both.
    if (out.title.isEmpty())
        out.title = name;
    return out;
}

} // namespace quendra
