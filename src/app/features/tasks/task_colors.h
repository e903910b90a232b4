#pragma once

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// The task screens' colour reader for QML: `TaskColors.colorFromString(todo.colorText)`.
class TaskColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static TaskColors *create(QQmlEngine *, QJSEngine *);

    /// A colour text (absent as null/undefined) to its colour, grey #9E9E9E when unreadable.
    Q_INVOKABLE static QColor colorFromString(const QVariant &text);

private:
    TaskColors() = default;
};

} // namespace quendra
