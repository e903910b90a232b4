/*
 * Stores one user's tasks as JSON text beside the columns used for filtering and ordering. A write
 * takes a change number for the account and stamps it on the rows it touches, which is how
 * changedAfter finds them later; number and rows are committed together, so a write that fails
 * leaves neither. The readers share one select that rebuilds tasks from text and columns.
 */
#include "task_repository.h"

#include "change_log.h"
#include "database.h"
#include "json_reader.h"
#include "log.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

// The stored text never carries id, owner or index: the columns are the truth for those.
QString storedBody(const Todo &todo)
{
    Todo copy = todo;
    copy.id.reset();
    copy.owner.reset();
    copy.index.reset();
    return QString::fromUtf8(copy.toJson());
}

QVariant nullable(const std::optional<int> &value)
{
    // An empty QVariant is bound as SQL NULL, which keeps a missing index apart from index 0.
    return value ? QVariant(*value) : QVariant();
}

QVariant completeDay(const Todo &todo)
{
    // An open task must be stored as NULL, not as the 0 that dayOf would return, because the
    // queries recognise open tasks by NULL.
    return todo.completeTime ? QVariant(TaskRepository::dayOf(todo)) : QVariant();
}

} // namespace

int TaskRepository::dayOf(const Todo &todo)
{
    // A null QDate has year, month and day 0, so a task without a completion time gives 0.
    const QDate date = todo.completeTime ? todo.completeTime->date() : QDate();
    return date.year() * 10000 + date.month() * 100 + date.day();
}

std::optional<TodoList> TaskRepository::create(const TodoList &todos, qint64 most)
{
    TodoList created;
    created.reserve(todos.size());
    Transaction transaction(m_db);
    m_db.lockAccount(m_owner); // the count stays true until the tasks are in
    Rows count = m_db.run(u"SELECT COUNT(*) FROM tasks WHERE owner = ?"_s, { m_owner });
    // The batch is judged as a whole: with 99998 tasks stored and a limit of 100000, two more fit,
    // while three store nothing.
    if (count.next() && count.value(0).toLongLong() + todos.size() > most)
        return std::nullopt;
    count.finish();
    // One number covers the whole batch, so a client syncing from an earlier number gets all of
    // these tasks.
    const qint64 seq = ChangeLog(m_db, m_owner).next();
    for (const TodoPtr &todo : todos) {
        Rows inserted = m_db.run(u"INSERT INTO tasks (owner, idx, complete_day, body, seq) VALUES (?, ?, ?, ?, ?) "
                                 "RETURNING id"_s,
            { m_owner, nullable(todo->index), completeDay(*todo), storedBody(*todo), seq });
        if (!inserted.next())
            throw DatabaseError(u"Storing a task gave no id"_s);
        // The caller's tasks stay untouched; the returned clones carry the id the database gave.
        TodoPtr copy = todo->clone();
        copy->id = inserted.value(0).toLongLong();
        copy->owner = m_owner;
        created.append(copy);
    }
    transaction.commit();
    return created;
}

bool TaskRepository::update(qint64 id, const Todo &todo)
{
    const QString body = storedBody(todo);
    // The first part raises the account's change number only if the task exists and is the user's.
    // Otherwise taken is empty, the second UPDATE matches nothing, and no row comes back. The
    // values are bound in the order of the question marks, so id and owner appear twice.
    if (m_db.engine() == DatabaseLocation::Engine::postgresql) {
        // The most frequent write in one statement, one round trip: the account's row is held
        // only while it runs.
        Rows query = m_db.run(u"WITH taken AS (UPDATE users SET change_seq = change_seq + 1 "
                              "WHERE id = ? AND EXISTS (SELECT 1 FROM tasks WHERE id = ? AND owner = ?) "
                              "RETURNING "_s
                + ChangeLog::returningSeq(m_db)
                + u") UPDATE tasks SET idx = ?, complete_day = ?, body = ?, seq = taken.change_seq FROM taken "
                  "WHERE tasks.id = ? AND tasks.owner = ? RETURNING tasks.seq"_s,
            { m_owner, id, m_owner, nullable(todo.index), completeDay(todo), body, id, m_owner });
        if (!query.next())
            return false;
        const qint64 seq = query.value(0).toLongLong();
        query.finish();
        // No Transaction wraps this path, so the new number is reported explicitly once the
        // statement has finished.
        ChangeLog(m_db, m_owner).committed(seq);
        return true;
    }
    Transaction transaction(m_db);
    const qint64 seq = ChangeLog(m_db, m_owner).next();
    if (m_db.change(u"UPDATE tasks SET idx = ?, complete_day = ?, body = ?, seq = ? WHERE id = ? AND owner = ?"_s,
            { nullable(todo.index), completeDay(todo), body, seq, id, m_owner })
        == 0)
        return false; // rolled back with the number
    transaction.commit();
    return true;
}

bool TaskRepository::remove(qint64 id)
{
    Transaction transaction(m_db);
    ChangeLog changes(m_db, m_owner);
    // The number is taken before it is known whether the task exists; on a miss the return below
    // skips the commit, so it is not used up.
    const qint64 seq = changes.next();
    if (m_db.change(u"DELETE FROM tasks WHERE id = ? AND owner = ?"_s, { id, m_owner }) == 0)
        return false;
    // The row and its seq are gone, so this entry is what tells syncing clients to drop the task.
    // It has to be in the same transaction as the DELETE.
    changes.deleted(ChangeLog::Kind::task, id, seq);
    transaction.commit();
    return true;
}

bool TaskRepository::exists(qint64 id)
{
    return m_db.run(u"SELECT 1 FROM tasks WHERE id = ? AND owner = ?"_s, { id, m_owner }).next();
}

bool TaskRepository::setIndices(const QList<QPair<qint64, int>> &indices)
{
    Transaction transaction(m_db);
    m_db.lockAccount(m_owner); // two reorders of one account go one after the other
    const qint64 seq = ChangeLog(m_db, m_owner).next();
    for (const auto &[id, index] : indices) {
        // The owner in the condition makes another user's task count as missing, and a single miss
        // undoes the pairs already written.
        if (m_db.change(u"UPDATE tasks SET idx = ?, seq = ? WHERE id = ? AND owner = ?"_s, { index, seq, id, m_owner })
            == 0)
            return false; // rolled back
    }
    transaction.commit();
    return true;
}

TodoList TaskRepository::openAndCompletedSince(int day)
{
    // Day numbers compare as integers: for 20240305, a task completed on 20240304 is left out and
    // one on 20240305 is kept.
    return select(u"complete_day IS NULL OR complete_day >= ?"_s, { day });
}

TodoList TaskRepository::completed()
{
    return select(u"complete_day IS NOT NULL"_s, {});
}

TodoList TaskRepository::all()
{
    return select(u"1 = 1"_s, {});
}

TodoList TaskRepository::changedAfter(qint64 seq)
{
    return select(u"seq > ?"_s, { seq });
}

TodoList TaskRepository::select(const QString &condition, const QVariantList &values)
{
    // The owner's question mark comes first in the statement, so its value must lead the list.
    QVariantList bound { m_owner };
    bound.append(values);
    // The parentheses are essential: openAndCompletedSince passes an OR, and without them its
    // second half would match tasks of other owners.
    Rows query
        = m_db.run(u"SELECT id, idx, body FROM tasks WHERE owner = ? AND ("_s + condition + u") ORDER BY id"_s, bound);
    TodoList todos;
    while (query.next()) {
        const QJsonDocument doc = QJsonDocument::fromJson(query.value(2).toString().toUtf8());
        TodoPtr todo;
        try {
            todo = Todo::fromJson(doc.object());
        } catch (const JsonFormatError &e) {
            // Written by an older build that let more through: the rest of the account still loads.
            logLine(u"Skipped the unreadable task %1 of user %2: %3"_s.arg(query.value(0).toString())
                        .arg(m_owner)
                        .arg(e.message()));
            continue;
        }
        todo->id = query.value(0).toLongLong();
        todo->owner = m_owner;
        // Read through isNull, since toInt would turn a missing index into 0.
        todo->index = query.value(1).isNull() ? std::nullopt : std::optional<int>(query.value(1).toInt());
        todos.append(todo);
    }
    return todos;
}

} // namespace quendra::server
