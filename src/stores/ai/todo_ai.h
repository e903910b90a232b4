#pragma once

#include "todo.h"

#include <QCoroTask>
#include <QString>

namespace quendra {

/// The tagging prompt for these task names (one a line, sent as they stand).
QString todoTaggingPrompt(const TodoList &todos);

/// Writes a tagging answer into the tasks in place, line i to task i: "emoji,level" puts the
/// emoji and a blank before the name (unless the name would then be too long to store) and sets
/// the level when it is an integer.
void applyTodoTagAnswer(const TodoList &todos, const QString &answer);

/// Asks the model once for an emoji and a difficulty for every task and writes them in place.
/// Best effort: a failed exchange leaves the tasks as they are. Never fails towards the caller.
QCoro::Task<> applyTodoEmojiAndLevel(TodoList todos);

} // namespace quendra
