/*
 * Presents one list of task records to QML as a flat row model. data reads the records themselves
 * at each call, while setRows and moveRow change which rows there are and their order. rowKey
 * gives setRows the identity by which a row is recognised again after a re-sort.
 */
#include "task_section_model.h"

#include "todo_handle.h"

using namespace Qt::StringLiterals;

namespace quendra {

int TaskSectionModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TaskSectionModel::data(const QModelIndex &index, int role) const
{
    // Also rejects a row past the end, so the at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const TodoPtr &todo = m_rows.at(index.row());
    switch (Role(role)) {
    case TodoRole:
        return todoHandle(todo);
    case TodoIdRole:
        return todo->id ? QVariant(*todo->id) : QVariant();
    case HasIdRole:
        return todo->id.has_value();
    case NameRole:
        return todo->name.value_or(QString());
    case ColorRole:
        return todo->color ? QVariant(*todo->color) : QVariant();
    case StatusRole:
        return todo->effectiveStatus();
    case CompletedRole:
        return todo->isCompleted();
    case CompleteTimeTextRole:
        if (!todo->completeTime)
            return QString();
        // Pads both parts to two digits: hour 9, minute 5 gives "09:05".
        return u"%1:%2"_s.arg(todo->completeTime->hour(), 2, 10, QChar(u'0'))
            .arg(todo->completeTime->minute(), 2, 10, QChar(u'0'));
    case RowKeyRole:
        return rowKey(todo);
    }
    return {};
}

QHash<int, QByteArray> TaskSectionModel::roleNames() const
{
    return {
        { TodoRole, "todo" },
        { TodoIdRole, "todoId" },
        { HasIdRole, "hasId" },
        { NameRole, "name" },
        { ColorRole, "colorText" },
        { StatusRole, "status" },
        { CompletedRole, "completed" },
        { CompleteTimeTextRole, "completeTimeText" },
        { RowKeyRole, "rowKey" },
    };
}

int TaskSectionModel::indexOfId(qint64 id) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        // An empty optional never equals a plain number, so tasks without an id cannot match.
        if (m_rows.at(i)->id == id)
            return i;
    }
    return -1;
}

QString TaskSectionModel::rowKey(const TodoPtr &todo)
{
    // The prefixes keep the two kinds of key apart: id 10 gives "#10", while a record at address
    // 0x10 would give "@10". A task that receives its id changes key and so counts as a different
    // row.
    if (todo->id)
        return u"#"_s + QString::number(*todo->id);
    return u"@"_s + QString::number(quintptr(todo.get()), 16);
}

void TaskSectionModel::setRows(const TodoList &todos)
{
    syncRows(m_rows, todos, &TaskSectionModel::rowKey);
}

bool TaskSectionModel::moveRow(int from, int to)
{
    return moveRowIn(m_rows, from, to);
}

} // namespace quendra
