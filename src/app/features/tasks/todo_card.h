#pragma once

#include "todo.h"
#include "todo_template.h"

#include <QCoroTask>
#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace quendra {

class TodoController;
class TodoTemplateController;

/// The task card's logic: the emoji/title split and the menu's actions. QML passes the card's
/// record as the opaque handle of its row.
class TodoCard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static TodoCard &instance();
    /// QML's instance, given the registered stores.
    static TodoCard *create(QQmlEngine *, QJSEngine *);

    /// The stores the menu's actions go to.
    void setStores(TodoController *todos, TodoTemplateController *templates);

    /// {emoji, title} of a task name (emoji "" when the name has none).
    Q_INVOKABLE static QVariantMap split(const QString &name);
    /// The handle of the task with that id in the task store (undefined when there is none).
    Q_INVOKABLE QVariant handleFor(qint64 id) const;
    /// {hasId, completed, status} of a row's handle, what the menu's conditions read.
    Q_INVOKABLE static QVariantMap describe(const QVariant &handle);

    /// What assistive technology reads for a task: "emoji name，难度 n，state".
    static QString spokenName(const Todo &todo);
    /// spokenName of a row's handle ("" for none).
    Q_INVOKABLE static QString spokenName(const QVariant &handle);
    /// "移到以后": sends the task as a later task (not waited for).
    Q_INVOKABLE void moveToLater(const QVariant &handle);
    /// "保存为模板": hands a template made from the task to the template store and says so.
    Q_INVOKABLE void saveAsTemplate(const QVariant &handle);
    /// "删除": deletes at once (not waited for), then runs the change callback.
    Q_INVOKABLE void deleteTodo(const QVariant &handle, const QJSValue &changeCallback = {});
    /// "标记为未完成": waits for the store, then runs the change callback.
    Q_INVOKABLE void toggleTodoCompletion(const QVariant &handle, const QJSValue &changeCallback = {});

    /// Makes a completed task open again; the result of the store's update.
    QCoro::Task<bool> toggleTodoCompletion(TodoPtr todo);

    /// The record "移到以后" sends: the task's fields with status 1, open, no start time.
    static TodoPtr laterRecord(const Todo &todo);
    /// The record "标记为未完成" sends: the task's fields without completion and start time.
    static TodoPtr reopenedRecord(const Todo &todo);
    /// A template of the task: its top-level step texts, no id, no index.
    static TodoTemplate templateFrom(const Todo &todo);

private:
    TodoCard() = default;
    QCoro::Task<> toggleThenCall(TodoPtr todo, QJSValue changeCallback);

    QPointer<QJSEngine> m_engine;
    QPointer<TodoController> m_todos;
    QPointer<TodoTemplateController> m_templates;
};

} // namespace quendra
