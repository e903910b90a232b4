#pragma once

#include "observable_list.h"
#include "todo.h"

#include <QtQml/qqmlregistration.h>
#include <functional>

namespace quendra {

/// The task store's `todos`: the shared Todo records in snapshot order. Screens show them through
/// their own row models (sections, bubbles), which diff against this list, so it carries no roles.
class TodoListModel : public quendra::ObservableList
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by TodoController")

public:
    using ObservableList::ObservableList;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &, int) const override { return {}; }

    const TodoList &items() const { return m_items; }
    TodoPtr at(int row) const { return m_items.value(row); }
    int size() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }

    /// The first task with that id, or nullptr.
    TodoPtr findById(qint64 id) const;
    int indexOfId(qint64 id) const;

    void replaceAll(TodoList items);
    /// Brings the list to items, matching tasks by id: a task that stays keeps its record object
    /// (screens hold it), which takes the new values in place, steps included where they match.
    void syncTo(const TodoList &items);
    /// A task made here got the backend's id.
    void remapId(qint64 from, qint64 to);
    void append(const TodoList &items);
    /// Puts todo at row (one change notification).
    void replaceAt(int row, TodoPtr todo);
    /// Removes every task for which pred holds; the number removed.
    int removeIf(const std::function<bool(const TodoPtr &)> &pred);
    void clear() { replaceAll({}); }

private:
    TodoList m_items;
};

} // namespace quendra
