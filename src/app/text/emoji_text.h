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

private:
    using QObject::QObject;
};

} // namespace quendra
