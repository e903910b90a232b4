#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// The shared emoji pattern for QML: `EmojiText.extract(name)` and `EmojiText.removeFirst(text)`.
class EmojiText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static EmojiText *create(QQmlEngine *, QJSEngine *);

    /// The first emoji of name, or 👾.
    Q_INVOKABLE static QString extract(const QString &name);
    /// text without its first emoji, trimmed.
    Q_INVOKABLE static QString removeFirst(const QString &text);
    /// Whether text holds an emoji sequence (EmojiLabel then sets it as rich text).
    Q_INVOKABLE static bool hasEmoji(const QString &text);
    /// text ready for a Text item set in the colour emoji font (see emojiGlyphs).
    Q_INVOKABLE static QString glyphs(const QString &text);
    /// text as rich text with each emoji sequence in the colour emoji font.
    Q_INVOKABLE static QString richText(const QString &text);

private:
    using QObject::QObject;
};

} // namespace quendra
