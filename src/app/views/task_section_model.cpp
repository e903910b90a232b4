/*
 * Holds one section of tasks as list rows and turns each new task list into the smallest kinds of
 * row change: removals, moves and inserts, instead of a reset. Rows are matched by rowKey(), not
 * by pointer, so a reloaded record with the same id keeps its row. setRows() removes first, then
 * orders, then announces the data, and ends with changed().
 */
#include "task_section_model.h"

#include "todo_handle.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace quendra {

int TaskSectionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TaskSectionModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const TodoPtr &todo = m_rows.at(index.row());
    switch (Role(role)) {
    case TodoRole:
        return todoHandle(todo);
    case TodoIdRole:
        // A task without an id gives an invalid QVariant, which QML sees as undefined; HasIdRole
        // tells the two cases apart.
        return todo->id ? QVariant(*todo->id) : QVariant();
    case HasIdRole:
        return todo->id.has_value();
    case NameRole:
        return todo->name.value_or(QString());
    case ColorRole:
        return todo->color ? QVariant(*todo->color) : QVariant();
    case StatusRole:
        return todo->status.value_or(0);
    case CompletedRole:
        return todo->isCompleted();
    case CompleteTimeTextRole:
        if (!todo->completeTime)
            return QString();
        // Both parts are padded to two digits, so five past nine reads 09:05.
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

// A task with id 42 gets "#42". One without an id is told apart by its address in hex after "@",
// so the key holds only as long as that same object is used, and changes once an id is set.
QString TaskSectionModel::rowKey(const TodoPtr &todo)
{
    if (todo->id)
        return u"#"_s + QString::number(*todo->id);
    return u"@"_s + QString::number(quintptr(todo.get()), 16);
}

// The entries must not be null, since their ids are read at once. Rows A B C D with D A wanted: B
// and C are removed, then D moves from row 1 to row 0.
void TaskSectionModel::setRows(const TodoList &todos)
{
    QStringList wanted;
    wanted.reserve(todos.size());
    QHash<QString, int> available;
    for (const TodoPtr &todo : todos) {
        wanted.append(rowKey(todo));
        ++available[wanted.last()];
    }

    // Rows whose key is not wanted (or wanted fewer times) go first, from the bottom up.
    QHash<QString, int> kept;
    QList<int> doomed;
    for (int row = 0; row < m_rows.size(); ++row) {
        const QString key = rowKey(m_rows.at(row));
        // Counting lets a key stand as often as it is wanted: two rows with a key wanted once keep
        // the first and lose the second.
        if (kept.value(key) < available.value(key))
            ++kept[key];
        else
            doomed.prepend(row);
    }
    for (int row : std::as_const(doomed)) {
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }

    // Then each wanted row is brought to its place: kept, moved up from below, or inserted.
    for (int i = 0; i < todos.size(); ++i) {
        const QString &key = wanted.at(i);
        if (i < m_rows.size() && rowKey(m_rows.at(i)) == key) {
            // The key matches but the object may be a newer one; the dataChanged below makes views
            // read it.
            m_rows[i] = todos.at(i);
            continue;
        }
        int from = -1;
        for (int j = i + 1; j < m_rows.size(); ++j) {
            if (rowKey(m_rows.at(j)) == key) {
                from = j;
                break;
            }
        }
        if (from >= 0) {
            beginMoveRows({}, from, from, {}, i);
            m_rows.move(from, i);
            endMoveRows();
            m_rows[i] = todos.at(i);
        } else {
            beginInsertRows({}, i, i);
            m_rows.insert(i, todos.at(i));
            endInsertRows();
        }
    }
    // Records are edited in place, so every kept row may show something new.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    Q_EMIT changed();
}

bool TaskSectionModel::moveRow(int from, int to)
{
    if (from < 0 || from >= m_rows.size() || to < 0 || to >= m_rows.size() || from == to)
        return false;
    // Qt counts the destination before the removal.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    // The list takes the final index: moving row 0 to 2 announces 3 above but passes 2 here.
    m_rows.move(from, to);
    endMoveRows();
    return true;
}

} // namespace quendra
