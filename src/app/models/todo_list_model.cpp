/*
 * Keeps a flat list of to-do pointers, finds them by id with a linear scan and reports edits to
 * views and changed() watchers. Structural edits get changed() from the base class's end
 * functions, so just the in-place replacement emits it here.
 */
#include "todo_list_model.h"

namespace quendra {

int TodoListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

TodoPtr TodoListModel::findById(qint64 id) const
{
    const int row = indexOfId(id);
    return row < 0 ? nullptr : m_items.at(row);
}

int TodoListModel::indexOfId(qint64 id) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i)->id == id)
            return i;
    }
    return -1;
}

void TodoListModel::replaceAll(TodoList items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

void TodoListModel::append(const TodoList &items)
{
    if (items.isEmpty())
        return;
    // The last row is inclusive: 3 items plus 2 new ones announce rows 3 to 4.
    beginInsertRows({}, int(m_items.size()), int(m_items.size() + items.size() - 1));
    m_items.append(items);
    endInsertRows();
}

void TodoListModel::replaceAt(int row, TodoPtr todo)
{
    if (row < 0 || row >= m_items.size())
        return;
    m_items[row] = std::move(todo);
    Q_EMIT dataChanged(index(row), index(row));
    Q_EMIT changed();
}

int TodoListModel::removeIf(const std::function<bool(const TodoPtr &)> &pred)
{
    int removed = 0;
    // Going backwards keeps the lower indexes valid after a removal; watchers hear changed() once
    // per match.
    for (int i = int(m_items.size()) - 1; i >= 0; --i) {
        if (!pred(m_items.at(i)))
            continue;
        beginRemoveRows({}, i, i);
        m_items.removeAt(i);
        endRemoveRows();
        ++removed;
    }
    return removed;
}

} // namespace quendra
