#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// The names NeoIcon knows, for QML (the developer gallery lists them).
class NeoIcons : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList names READ names CONSTANT)

public:
    static NeoIcons *create(QQmlEngine *, QJSEngine *) { return new NeoIcons; }
    QStringList names() const;

private:
    NeoIcons() = default;
};

} // namespace quendra
