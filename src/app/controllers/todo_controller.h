#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// The task store: the account snapshot, its local cache and every change of a task.
class TodoController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TodoController(QObject *parent = nullptr);
    static TodoController *create(QQmlEngine *, QJSEngine *);

    /// Loads the cached snapshot and applies it.
    QCoro::Task<> fetchLocal();
    /// Fetches a fresh snapshot, caches and applies it.
    QCoro::Task<> fetchAllTodos();
};

} // namespace quendra
