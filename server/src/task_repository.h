#pragma once

#include "todo.h"

#include <QList>
#include <QPair>
#include <optional>

namespace quendra::server {

class Database;

/// One user's tasks. Each is stored whole as its JSON text (sub-step trees included) beside the
/// columns the queries need; id, owner and index come from the columns.
class TaskRepository
{
public:
    TaskRepository(Database &database, qint64 owner)
        : m_db(database)
        , m_owner(owner)
    { }

    /// Stores the tasks as new ones (ids given by the client are ignored) and gives them back with
    /// their ids and owner, in the same order. Nothing, and none stored, when the user would have
    /// more than most tasks.
    std::optional<TodoList> create(const TodoList &todos, qint64 most);
    /// Replaces a task; false when the user has no task with that id.
    bool update(qint64 id, const Todo &todo);
    bool remove(qint64 id);
    bool exists(qint64 id);
    /// Sets every (id, index) pair, or none of them when one id is not the user's.
    bool setIndices(const QList<QPair<qint64, int>> &indices);

    /// Open tasks and those completed on or after day (YYYYMMDD, compared with the date the
    /// completion time was written with).
    TodoList openAndCompletedSince(int day);
    TodoList completed();
    TodoList all();
    /// Those written by the account's changes after seq.
    TodoList changedAfter(qint64 seq);

    /// YYYYMMDD of a completion time's own date fields.
    static int dayOf(const Todo &todo);

private:
    TodoList select(const QString &condition, const QVariantList &values);

    Database &m_db;
    qint64 m_owner;
};

} // namespace quendra::server
