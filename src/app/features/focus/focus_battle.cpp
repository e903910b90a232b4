/*
 * Runs focus mode's strikes and the final claim as coroutines that wait between steps. The strikes
 * switch screen flags, mark steps done in memory, ask the store for a reward and hand it the task
 * to save. The claim waits for the store's answer and then navigates.
 */
#include "focus_battle.h"

#include "controllers/todo_controller.h"
#include "navigation/navigator.h"
#include "platform/clock.h"

namespace quendra {

namespace {

SmallReward strikeReward()
{
    SmallReward reward;
    reward.isShowPointAnimation = false;
    reward.tick = 100;
    return reward;
}

} // namespace

// The arguments are taken by value so that the coroutine keeps task and step alive over its waits;
// screen and store may vanish meanwhile and are tested again after each.
QCoro::Task<> FocusBattle::attack(Screen screen, QPointer<TodoController> store, TodoPtr task, SubtaskPtr step)
{
    if (screen) {
        screen->setAttacking(true);
        screen->setShowSlash(true);
    }
    co_await Clock::instance().sleep(hitAtMs);
    if (screen)
        screen->setHit(true);

    // The constants count from the start, so each wait is a difference: 600 - 200 = 400 ms.
    co_await Clock::instance().sleep(dissolveAtMs - hitAtMs);
    if (store)
        store->smallReward(strikeReward());
    if (screen) {
        screen->setHit(false);
        screen->setDying(true);
    }

    co_await Clock::instance().sleep(strikeEndsAtMs - dissolveAtMs);
    if (screen)
        screen->restartStepClock();
    // Only the struck step: its unfinished children become the next monsters.
    step->isComplete = true;
    if (screen) {
        screen->setAttacking(false);
        screen->setDying(false);
        screen->setHit(false);
        screen->setShowSlash(false);
    }
    // Only the task is handed over, so step must be an object inside it for the tick to be saved.
    if (store)
        store->updateTodo(task);
    // The step is marked in memory, so the screen moves on even when the save fails.
    if (screen)
        screen->refresh();
}

QCoro::Task<> FocusBattle::slashKill(
    Screen screen, QPointer<TodoController> store, TodoPtr task, SubtaskPtr step, SubtaskList unfinished)
{
    if (screen) {
        screen->setAttacking(true);
        screen->setShowSlash(true);
    }
    co_await Clock::instance().sleep(slashKillAtMs);
    step->isComplete = true;
    for (const SubtaskPtr &s : std::as_const(unfinished))
        s->isComplete = true;
    if (store)
        store->smallReward(strikeReward());
    if (screen) {
        screen->setAttacking(false);
        screen->refresh();
    }

    co_await Clock::instance().sleep(slashKillSaveAtMs - slashKillAtMs);
    if (store)
        store->updateTodo(task);
}

QCoro::Task<> FocusBattle::claim(Screen screen, QPointer<TodoController> store, TodoPtr task)
{
    if (!store || !task)
        co_return;
    const bool completed = co_await store->CompeleteTask(task);
    // Reset whether or not completing succeeded; only success goes on to navigate.
    if (screen)
        screen->setClaiming(false);
    // Completing went back one step (closing focus mode); this leaves the screen beneath too.
    if (completed)
        Navigator::instance().pop();
}

} // namespace quendra
