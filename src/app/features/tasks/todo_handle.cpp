/*
 * Resolves a QVariant to a task record: a handle yields its own record without the store, other
 * values are read as an id.
 */
#include "todo_handle.h"

#include "controllers/todo_controller.h"

namespace quendra {

TodoPtr todoFromHandleOrId(const QVariant &todoOrId, const TodoController *store)
{
    if (TodoPtr todo = todoFromHandle(todoOrId))
        return todo;
    if (!todoOrId.isValid() || todoOrId.isNull())
        return nullptr;
    bool ok = false;
    const qint64 id = todoOrId.toLongLong(&ok);
    return ok && store ? store->findById(id) : nullptr;
}

} // namespace quendra
