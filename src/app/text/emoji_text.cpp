/*
 * Lets QML call the shared emoji functions through one stateless object.
 */
#include "emoji_text.h"

#include "emoji.h"

#include <QJSEngine>

namespace quendra {

EmojiText *EmojiText::create(QQmlEngine *, QJSEngine *)
{
    static EmojiText *instance = new EmojiText;
    // The static outlives any engine, so no engine may delete it.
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

} // namespace quendra
