/*
 * Gives QML the C++ emoji functions through static methods that pass straight on, so both sides
 * follow the same rules.
 */
#include "emoji_text.h"

#include "emoji.h"
#include "emoji_runs.h"

#include <QJSEngine>

namespace quendra {

EmojiText *EmojiText::create(QQmlEngine *, QJSEngine *)
{
    static EmojiText *instance = new EmojiText;
    // The one instance is kept for later calls, so the JavaScript engine must not collect it.
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

QString EmojiText::extract(const QString &name)
{
    return extractEmoji(name);
}

QString EmojiText::removeFirst(const QString &text)
{
    return removeFirstEmoji(text);
}

// Asks emojiRuns, not the wider pattern behind extract: an en dash is a match there but gives
// false here.
bool EmojiText::hasEmoji(const QString &text)
{
    return !emojiRuns(text).isEmpty();
}

QString EmojiText::glyphs(const QString &text)
{
    return emojiGlyphs(text);
}

QString EmojiText::richText(const QString &text)
{
    return emojiRichText(text);
}

} // namespace quendra
