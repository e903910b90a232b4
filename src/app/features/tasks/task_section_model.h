#pragma once

#include "models/observable_list.h"
#include "todo.h"

#include <QtQml/qqmlregistration.h>

namespace quendra {

/// One section of the task list. Rows are keyed by task id (by record for a task without one),
/// so a re-sorted section moves its rows instead of rebuilding them and delegates keep their state.
class TaskSectionModel : public quendra::ObservableList
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by TaskListState")

public:
    enum Role {
        TodoRole = Qt::UserRole + 1,
        TodoIdRole,
        HasIdRole,
        NameRole,
        ColorRole,
        StatusRole,
        CompletedRole,
        CompleteTimeTextRole,
        RowKeyRole,
    };
    Q_ENUM(Role)

    using ObservableList::ObservableList;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const TodoList &rows() const { return m_rows; }
    TodoPtr at(int row) const { return m_rows.value(row); }
    /// The row of the task with that id, or -1.
    Q_INVOKABLE int indexOfId(qint64 id) const;

    /// Brings the rows to todos in that order with the fewest removals, moves and insertions.
    void setRows(const TodoList &todos);
    /// Moves one row (to counts after the removal); false for an invalid move.
    bool moveRow(int from, int to);

    /// The identity of a row: "#<id>", or the record's address for a task without id.
    static QString rowKey(const TodoPtr &todo);

private:
    TodoList m_rows;
};

} // namespace quendra
