#pragma once

#include "settings/app_settings.h"
#include "subtask.h"
#include "todo.h"
#include "user.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace quendra {

class TextBuffer;

/// The break-down rules every break-down prompt opens with.
QString decomposeRules();

/// The break-down prompt for todo, with the task's notes and the user's self-description
/// inserted; pure, for a given user.
QString decomposePrompt(const Todo &todo, const std::optional<User> &user,
    AppSettings::DecomposeGranularity granularity = AppSettings::DecomposeGranularity::standard);

/// The break-down prompt for todo, the current user and the chosen granularity. Also writes it to
/// the console.
QString getDecomposePrompt(const Todo &todo);

/// The line-to-step rule: one open step per non-blank line, trimmed, in the answer's order.
SubtaskList subtasksFromAnswer(const QString &answer);

/// Streams a break-down of todo into buffer (cleared first) and gives the steps made from
/// whatever arrived. A failed stream has shown its notice and gives the steps of the partial text.
QCoro::Task<SubtaskList> streamDecomposition(TodoPtr todo, TextBuffer *buffer);

} // namespace quendra
