#pragma once

#include "subtask.h"
#include "todo.h"
#include "user.h"

#include <QString>
#include <optional>

namespace quendra {

/// The prompt that cuts one step of todo into 2–5 smaller ones, under the break-down's rules and
/// answer format, with the task's notes and the user's self-description; pure, for a given user.
QString splitStepPrompt(const Todo &todo, const QString &step, const std::optional<User> &user);

/// The split prompt for the current user. Also writes it to the console.
QString getSplitStepPrompt(const Todo &todo, const QString &step);

/// The step of steps' tree that stands for step: the very object, else the one with its id, else
/// the first open one with its text. Null when none is left.
SubtaskPtr findStep(const std::optional<SubtaskList> &steps, const SubtaskPtr &step);

/// Puts fresh where step stands in steps' tree, keeping every other step. The step's own children
/// go to the last new step, so they still come after it. False when step is not in the tree.
bool replaceStep(SubtaskList &steps, const SubtaskPtr &step, const SubtaskList &fresh);

} // namespace quendra
