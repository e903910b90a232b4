#pragma once

#include "todo.h"
#include "todo_store_state.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The task edit sheet's items: name, notes, sub-step text, colour text and level, taken from a
/// task when the sheet opens and written back as a new record on save.
class EditTodoDialogState : public quendra::TodoStoreState
{
    Q_OBJECT
    QML_ELEMENT
    /// The task to edit: a row's handle, or a task id looked up in the task store.
    Q_PROPERTY(QVariant todo READ todoHandle WRITE setTodo NOTIFY todoChanged)
    Q_PROPERTY(bool hasTodo READ hasTodo NOTIFY todoChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QString subtaskText READ subtaskText WRITE setSubtaskText NOTIFY subtaskTextChanged)
    Q_PROPERTY(QString colorText READ colorText WRITE setColorText NOTIFY colorTextChanged)
    Q_PROPERTY(int level READ level WRITE setLevel NOTIFY levelChanged)
    /// The chips' levels, 0 to 5.
    Q_PROPERTY(QList<int> levels READ levels CONSTANT)
    /// Each field's message once it holds more than the backend stores; empty otherwise.
    Q_PROPERTY(QString nameError READ nameError NOTIFY errorsChanged)
    Q_PROPERTY(QString contentError READ contentError NOTIFY errorsChanged)
    Q_PROPERTY(QString subtaskError READ subtaskError NOTIFY errorsChanged)
    /// No field is over its cap.
    Q_PROPERTY(bool withinLimits READ withinLimits NOTIFY errorsChanged)

public:
    explicit EditTodoDialogState(QObject *parent = nullptr);

    QVariant todoHandle() const;
    void setTodo(const QVariant &todoOrId);
    /// Fills the items from todo (nullptr empties them).
    void open(TodoPtr todo);
    bool hasTodo() const { return m_todo != nullptr; }
    TodoPtr todo() const { return m_todo; }

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString content() const { return m_content; }
    void setContent(const QString &content);
    QString subtaskText() const { return m_subtaskText; }
    void setSubtaskText(const QString &text);
    QString colorText() const { return m_colorText; }
    void setColorText(const QString &text);
    int level() const { return m_level; }
    void setLevel(int level);
    static QList<int> levels() { return { 0, 1, 2, 3, 4, 5 }; }
    QString nameError() const;
    QString contentError() const;
    QString subtaskError() const;
    bool withinLimits() const;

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
    void nameChanged();
    void contentChanged();
    void subtaskTextChanged();
    void colorTextChanged();
    void levelChanged();
    void errorsChanged();
    /// The store answered a save; the sheet closes.
    void saved();

protected:
    void attachStore(TodoController *store) override;

private:
    QCoro::Task<> runSave();

    /// What setTodo was given, so an id given before the store is found once the store comes.
    QVariant m_given;
    TodoPtr m_todo;
    QString m_name;
    QString m_content;
    QString m_subtaskText;
    QString m_initialSubtaskText;
    QString m_colorText;
    int m_level = 1;
};

} // namespace quendra
