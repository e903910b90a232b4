#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// The user's task templates.
class TodoTemplateController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TodoTemplateController(QObject *parent = nullptr);
    static TodoTemplateController *create(QQmlEngine *, QJSEngine *);
};

} // namespace quendra
