#pragma once

#include <QJSValue>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// Opens the task screens' sheets and dialogs above every screen, from C++ or QML. Each one
/// lives in the navigator's overlay layer and is deleted once it signals `dismissed()`.
class TaskDialogs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static TaskDialogs &instance();
    static TaskDialogs *create(QQmlEngine *, QJSEngine *);

    /// The add-task sheet.
    Q_INVOKABLE QObject *showAddTodoDialog();
    /// The task edit sheet for a row's handle or a task id (found in the task store); it saves
    /// with the refresh flag off.
    Q_INVOKABLE QObject *showEditTodoDialog(const QVariant &todoOrId);
    /// The detail screen's sub-step editor for that screen's state (a TodoViewState).
    Q_INVOKABLE QObject *showAddSubtaskDialog(QObject *viewState);
    /// The task card's menu; changeCallback runs after "删除" and "标记为未完成".
    Q_INVOKABLE QObject *showTodoMenu(const QVariant &todo, const QJSValue &changeCallback = {});

private:
    TaskDialogs() = default;
    QObject *open(const QString &view, const QVariantMap &properties);
};

} // namespace quendra
