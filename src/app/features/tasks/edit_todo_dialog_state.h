#pragma once

#include "task_form_state.h"
#include "todo.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The task edit sheet's items: name, notes, sub-step text, colour text and level, taken from a
/// task when the sheet opens and written back as a new record on save.
class EditTodoDialogState : public quendra::TaskFormState
{
    Q_OBJECT
    QML_ELEMENT
    /// The task to edit: a row's handle, or a task id looked up in the task store.
    Q_PROPERTY(QVariant todo READ todoHandle WRITE setTodo NOTIFY todoChanged)
    Q_PROPERTY(bool hasTodo READ hasTodo NOTIFY todoChanged)

public:
    explicit EditTodoDialogState(QObject *parent = nullptr);

    QVariant todoHandle() const;
    void setTodo(const QVariant &todoOrId);
    /// Fills the items from todo (nullptr empties them).
    void open(TodoPtr todo);
    bool hasTodo() const { return m_todo != nullptr; }
    TodoPtr todo() const { return m_todo; }

    QString subtaskError() const override;

    /// The sub-step text a task opens with: its top-level step texts, one a line.
    static QString subtaskTextOf(const Todo &todo);
    /// The record saving sends, or nullptr while the name is empty or a field is over its cap.
    TodoPtr buildRecord() const;

    /// "保存修改": sends the record (refresh off) and waits; false when the empty name or a field
    /// over its cap blocked it.
    QCoro::Task<bool> save();
    /// Starts save(); `saved` follows once the store has answered.
    Q_INVOKABLE void startSave();

Q_SIGNALS:
    void todoChanged();
    /// The store answered a save; the sheet closes.
    void saved();

protected:
    void attachStore(TodoController *store) override;

private:
    QCoro::Task<> runSave();

    /// What setTodo was given, so an id given before the store is found once the store comes.
    QVariant m_given;
    TodoPtr m_todo;
    QString m_initialSubtaskText;
};

} // namespace quendra
