#pragma once

#include "todo.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

namespace quendra {

class TodoController;

/// What the timelines change on the screen they were started from.
class FocusBattleScreen
{
public:
    virtual void setAttacking(bool on) = 0;
    virtual void setHit(bool on) = 0;
    virtual void setDying(bool on) = 0;
    virtual void setShowSlash(bool on) = 0;
    virtual void setClaiming(bool on) = 0;
    /// The struck step is done: its clock starts again.
    virtual void restartStepClock() = 0;
    /// Shows the task as the store has it now.
    virtual void refresh() = 0;

protected:
    ~FocusBattleScreen() = default;
};

/// Focus mode's timed sequences. They hold what they work on themselves, so a sequence runs to
/// its end (reward, marking, saving) after the screen has closed; screen updates are skipped
/// once the screen is gone.
class FocusBattle
{
public:
    /// The screen a sequence started from, empty once it is gone.
    class Screen
    {
    public:
        /// screen: a QObject that is a FocusBattleScreen.
        template <typename S>
        Screen(S *screen)
            : m_object(screen)
            , m_screen(screen)
        { }
        explicit operator bool() const { return !m_object.isNull(); }
        FocusBattleScreen *operator->() const { return m_object ? m_screen : nullptr; }

    private:
        QPointer<QObject> m_object;
        FocusBattleScreen *m_screen;
    };

    /// 0 ms slash, 200 ms hit, 600 ms reward and dissolve, 1100 ms step marked done and saved.
    static QCoro::Task<> attack(Screen screen, QPointer<TodoController> store, TodoPtr task, SubtaskPtr step);
    /// 0 ms slash, 200 ms every remaining step done and one reward, 216 ms saved.
    static QCoro::Task<> slashKill(
        Screen screen, QPointer<TodoController> store, TodoPtr task, SubtaskPtr step, SubtaskList unfinished);
    /// Completes the task (which closes focus mode) and then goes back once more.
    static QCoro::Task<> claim(Screen screen, QPointer<TodoController> store, TodoPtr task);

    static constexpr qint64 hitAtMs = 200;
    static constexpr qint64 dissolveAtMs = 600;
    static constexpr qint64 strikeEndsAtMs = 1100;
    static constexpr qint64 slashKillAtMs = 200;
    static constexpr qint64 slashKillSaveAtMs = 216;
};

} // namespace quendra
