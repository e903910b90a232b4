#pragma once

#include "todo.h"

#include <QVariant>

namespace quendra {

/// A task record travels through QML as an opaque value holding the shared record itself, so an
/// action started from a row edits the very object the store holds.
inline QVariant todoHandle(const TodoPtr &todo)
{
    return todo ? QVariant::fromValue(todo) : QVariant();
}

/// The record in a handle, or nullptr for anything else.
inline TodoPtr todoFromHandle(const QVariant &handle)
{
    return handle.metaType() == QMetaType::fromType<TodoPtr>() ? handle.value<TodoPtr>() : nullptr;
}

class TodoController;

/// The record in a handle, or the store's task with the id a number names; nullptr otherwise.
TodoPtr todoFromHandleOrId(const QVariant &todoOrId, const TodoController *store);

} // namespace quendra
