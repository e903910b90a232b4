/*
 * Resolves a QML value to a task: a handle is tried first, then a number is looked up by id in the
 * task store, if one is registered.
 */
#include "todo_handle.h"

#include "controllers/store_registry.h"
#include "controllers/todo_controller.h"

namespace quendra {

TodoPtr todoFromHandleOrId(const QVariant &todoOrId)
{
    if (TodoPtr todo = todoFromHandle(todoOrId))
        return todo;
    if (!todoOrId.isValid() || todoOrId.isNull())
        return nullptr;
    bool ok = false;
    const qint64 id = todoOrId.toLongLong(&ok);
    auto *store = StoreRegistry::instance().find<TodoController>();
    return ok && store ? store->findById(id) : nullptr;
}

} // namespace quendra
