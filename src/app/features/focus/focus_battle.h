#pragma once

#include "todo.h"

#include <QCoroTask>
#include <QPointer>

namespace quendra {

class FocusViewState;
class TodoController;

/// Focus mode's timed sequences. They hold what they work on themselves, so a sequence runs to
/// its end (reward, marking, saving) after the screen has closed; screen updates are skipped
/// once the screen is gone.
class FocusBattle
{
public:
    /// 0 ms slash, 200 ms hit, 600 ms reward and dissolve, 1100 ms step marked done and saved.
    static QCoro::Task<> attack(
        QPointer<FocusViewState> screen, QPointer<TodoController> store, TodoPtr task, SubtaskPtr step);
    /// 0 ms slash, 200 ms every remaining step done and one reward, 216 ms saved.
    static QCoro::Task<> slashKill(QPointer<FocusViewState> screen, QPointer<TodoController> store, TodoPtr task,
        SubtaskPtr step, SubtaskList unfinished);
    /// Completes the task (which closes focus mode) and then goes back once more.
    static QCoro::Task<> claim(QPointer<FocusViewState> screen, QPointer<TodoController> store, TodoPtr task);

    static constexpr qint64 hitAtMs = 200;
    static constexpr qint64 dissolveAtMs = 600;
    static constexpr qint64 strikeEndsAtMs = 1100;
    static constexpr qint64 slashKillAtMs = 200;
    static constexpr qint64 slashKillSaveAtMs = 216;
};

} // namespace quendra
