#pragma once

#include "ai_helper.h"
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

/// The part of a streamed answer whose lines are complete: up to its last line break. A stream
/// cut short never finished its last line, and half a step is not a step.
QString completeLines(const QString &answer);

/// How a streamed break-down ended and the steps worth keeping from it.
struct Decomposition
{
    AiHelper::StreamOutcome outcome = AiHelper::StreamOutcome::failed;
    /// Empty when cancelled, or when nothing usable arrived (a notice has said so).
    SubtaskList steps;
};

/// Streams a break-down of todo into buffer (cleared first). A refusal is a failure like any
/// other, and so is an answer without steps; every failure has shown its notice. A failed
/// stream still gives the steps of the lines it completed.
QCoro::Task<Decomposition> streamDecomposition(TodoPtr todo, TextBuffer *buffer, AiCancelTokenPtr cancel = {});

} // namespace quendra
