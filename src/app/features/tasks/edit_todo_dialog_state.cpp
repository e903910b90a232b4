/*
 * Fills the form from a task and builds a separate record from it on save, leaving the opened task
 * unchanged. The sub-step text the form opened with is kept as a baseline: while the text still
 * equals it, the steps skip the limits and go out as the original objects. startSave() runs save()
 * through runSave(), which emits saved() only if a record was sent and the form still exists.
 */
#include "edit_todo_dialog_state.h"

#include "controllers/todo_controller.h"
#include "kit/neo_colors.h"
#include "record_caps.h"
#include "todo_common.h"
#include "todo_handle.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quendra {

EditTodoDialogState::EditTodoDialogState(QObject *parent)
    : TaskFormState(1, parent)
{ }

QVariant EditTodoDialogState::todoHandle() const
{
    return quendra::todoHandle(m_todo);
}

void EditTodoDialogState::setTodo(const QVariant &todoOrId)
{
    m_given = todoOrId;
    open(todoFromHandleOrId(todoOrId, m_store));
}

void EditTodoDialogState::attachStore(TodoController *store)
{
    // Looks the task up again only when the first try found none, so a form that is already filled
    // is not overwritten.
    if (!m_todo && store && m_given.isValid())
        open(todoFromHandleOrId(m_given, store));
}

void EditTodoDialogState::open(TodoPtr todo)
{
    m_todo = std::move(todo);
    const Todo empty;
    // With no task, the fields are read from an empty record, which gives blank texts and level 1.
    const Todo &t = m_todo ? *m_todo : empty;
    m_initialSubtaskText = subtaskTextOf(t);
    fill(t.name.value_or(QString()), t.content.value_or(QString()), m_initialSubtaskText,
        NeoColors::colorText(colorFromString(t.color)), t.level.value_or(1));
    Q_EMIT todoChanged();
    Q_EMIT errorsChanged(); // the untouched steps changed with the task
}

QString EditTodoDialogState::subtaskError() const
{
    // Untouched steps are sent as they are, so only typed ones are measured.
    if (subtaskText() == m_initialSubtaskText)
        return {};
    const QString whole = subtaskText().trimmed();
    const QString tooLong = limits::tooLongLine(u"步骤"_s, whole, limits::kShortText);
    // Lines are newlines plus one: "a\nb" counts as 2 steps, while blank text counts as 0 rather
    // than 1.
    const qsizetype count = whole.isEmpty() ? 0 : whole.count(u'\n') + 1;
    return tooLong.isEmpty() ? limits::tooManyText(u"步骤"_s, count, limits::kSteps) : tooLong;
}

QString EditTodoDialogState::subtaskTextOf(const Todo &todo)
{
    if (!todo.subtasks)
        return QString();
    QStringList lines;
    // A step without content still takes a line, so the lines match the top-level steps one to
    // one.
    for (const SubtaskPtr &step : *todo.subtasks)
        lines.append(step->content.value_or(QString()));
    return lines.join(u'\n');
}

TodoPtr EditTodoDialogState::buildRecord() const
{
    if (!m_todo || name().isEmpty() || !withinLimits())
        return nullptr;
    auto out = std::make_shared<Todo>();
    out->name = name();
    out->content = content();
    if (subtaskText() == m_initialSubtaskText) {
        // Untouched steps stay as they are: their ids, ticks and nesting survive the save.
        out->subtasks = m_todo->subtasks;
    } else {
        SubtaskList steps;
        const QString whole = subtaskText().trimmed();
        // Splitting an empty string would give one empty line, and so one empty step. Blank lines
        // between others do stay: "a\n\nb" makes three steps.
        if (!whole.isEmpty()) {
            const QStringList lines = whole.split(u'\n');
            for (const QString &line : lines)
                steps.append(Subtask::make(line.trimmed(), false));
        }
        out->subtasks = steps;
    }
    out->level = level();
    out->color = colorText();
    // The form does not edit these fields, so they are carried over; the new record would
    // otherwise lose its id, status and times.
    out->id = m_todo->id;
    out->status = m_todo->status;
    out->createTime = m_todo->createTime;
    out->completeTime = m_todo->completeTime;
    out->owner = m_todo->owner;
    out->index = m_todo->index;
    return out;
}

QCoro::Task<bool> EditTodoDialogState::save()
{
    const TodoPtr record = buildRecord();
    QPointer<TodoController> store = m_store;
    if (!record || !store)
        co_return false;
    co_await store->updateTodo(record, false);
    co_return true;
}

void EditTodoDialogState::startSave()
{
    runSave();
}

QCoro::Task<> EditTodoDialogState::runSave()
{
    QPointer<EditTodoDialogState> self(this);
    const bool sent = co_await save();
    if (self && sent)
        Q_EMIT saved();
}

} // namespace quendra
