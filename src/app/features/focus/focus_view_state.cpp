/*
 * Derives what the focus screen shows from one task in the store. Store changes, a new id, the
 * one-second tick and a finished split lead to refresh(), which looks the task up again, takes its
 * first unfinished step as the current one and passes that to showStep() and updateSplit().
 * attack(), slashKill(), claimSpoils() and splitCurrent() check the state cached there before they
 * hand work to FocusBattle or the runner. The flags for attacking, claiming and splitting decide
 * which of these may start.
 */
#include "focus_view_state.h"

#include "controllers/todo_controller.h"
#include "platform/clock.h"
#include "settings/app_settings.h"
#include "speech/tts_helper.h"
#include "text/emoji.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

/// Assigns value and emits signal only on a real change.
template <typename T, typename Signal> void assign(FocusViewState *self, T &member, const T &value, Signal signal)
{
    // Refreshes run every second, so without this check bindings would be woken for unchanged
    // values.
    if (member == value)
        return;
    // Stored before the signal, so a slot that reads the property back sees the new value.
    member = value;
    Q_EMIT(self->*signal)();
}

void appendPreOrder(const std::optional<SubtaskList> &steps, SubtaskList &out, bool unfinishedOnly)
{
    if (!steps)
        return;
    for (const SubtaskPtr &step : *steps) {
        if (!step)
            continue;
        if (!unfinishedOnly || !step->isComplete)
            out.append(step);
        // Descends even below a finished step: with A done holding B open, followed by C open, the
        // unfinished list is B, C.
        appendPreOrder(step->subtasks, out, unfinishedOnly);
    }
}

// The screen may be destroyed while the split is awaited, so it is held by QPointer and tested
// again before the result is delivered.
QCoro::Task<> splitStep(
    QPointer<FocusViewState> screen, QPointer<DecompositionRunner> runner, qint64 id, SubtaskPtr step)
{
    auto splitting = runner->split(id, std::move(step));
    const bool replaced = co_await splitting;
    if (screen)
        screen->splitEnded(replaced);
}

} // namespace

FocusViewState::FocusViewState(QObject *parent)
    : FocusViewState(nullptr, parent)
{ }

FocusViewState::FocusViewState(TodoController *store, QObject *parent)
    : TodoStoreState(parent)
    , m_autoRead(AppSettings::instance().autoReadTask())
{
    TtsHelper::init();
    setStore(store);
    m_tickTimer = Clock::instance().createTimer(this);
    m_tickTimer->setSingleShot(false);
    connect(m_tickTimer, &Timer::timeout, this, &FocusViewState::onTick);
    m_tickTimer->start(1000);
}

void FocusViewState::attachStore(TodoController *store)
{
    if (!store)
        return;
    // Copied once by hand, since pointsChanged reports only later changes.
    assign(this, m_pointsShown, store->points(), &FocusViewState::pointsShownChanged);
    connect(store, &TodoController::pointsChanged, this,
        [this] { assign(this, m_pointsShown, m_store->points(), &FocusViewState::pointsShownChanged); });
    connect(store->todosModel(), &ObservableList::changed, this, &FocusViewState::refresh);
    connect(store, &TodoController::isDecomposingChanged, this, &FocusViewState::updateSplit);
    // The title keeps the name the task had when the screen opened.
    if (!m_openedTodo)
        m_openedTodo = store->findById(m_todoId);
    refresh();
}

FocusViewState::~FocusViewState()
{
    m_tickTimer->stop();
    m_stepStopwatch.stop();
    TtsHelper::stop();
}

void FocusViewState::setTodoId(qint64 id)
{
    if (m_todoId == id)
        return;
    m_todoId = id;
    // Must be set before refresh(), which builds the title from it. Without a store it stays null
    // until attachStore() looks it up.
    m_openedTodo = m_store ? m_store->findById(id) : nullptr;
    Q_EMIT todoIdChanged();
    refresh();
}

void FocusViewState::refresh()
{
    const TodoPtr todo = m_store ? m_store->findById(m_todoId) : nullptr;
    m_todo = todo;
    assign(this, m_present, todo != nullptr, &FocusViewState::presentChanged);
    if (!todo) {
        // The task left the store: an empty screen, and nothing for the buttons to act on.
        m_unfinished.clear();
        m_currentStep.reset();
        updateSplit();
        return;
    }

    const QString openedName = m_openedTodo && m_openedTodo->name ? *m_openedTodo->name : QString();
    assign(this, m_title, openedName.isEmpty() ? u"未命名"_s : openedName, &FocusViewState::titleChanged);
    assign(this, m_taskName, todo->name.value_or(QString()), &FocusViewState::taskNameChanged);
    assign(this, m_level, todo->level.value_or(1), &FocusViewState::levelChanged);
    assign(this, m_progress, _calculateProgress(*todo), &FocusViewState::progressChanged);

    // The clock starts when the battle first shows and again after each strike.
    if (!m_stepStopwatch.isRunning() && !m_isAttacking)
        m_stepStopwatch.start();
    assign(this, m_shownFocusTime, _getFocusTime(), &FocusViewState::focusTimeChanged);

    m_unfinished = unfinishedSubtasks(todo->subtasks);
    // Pre-order makes the first unfinished step the current one. With none left, or no steps at
    // all, current is null and that counts as victory.
    const SubtaskPtr current = m_unfinished.isEmpty() ? nullptr : m_unfinished.first();
    assign(this, m_victory, current == nullptr, &FocusViewState::victoryChanged);
    // First and last are the same step only in a list of one: [A] gives true, [A, B] gives false.
    assign(this, m_onlyOne, m_unfinished.isEmpty() || m_unfinished.last() == current, &FocusViewState::onlyOneChanged);
    showStep(current);
    // Runs after showStep() because it reads m_currentStep.
    updateSplit();
    if (!current)
        return;

    const QString text = current->content.value_or(QString());
    // Remembering the last text keeps the one-second refreshes from repeating it. During an attack
    // nothing is read; the first refresh after it speaks the next step.
    if (m_autoRead && !m_isAttacking && !text.isEmpty() && text != m_lastSpokenText) {
        m_lastSpokenText = text;
        TtsHelper::speakInterrupted(text);
    }
}

void FocusViewState::showStep(const SubtaskPtr &step)
{
    if (step != m_currentStep) {
        m_currentStep = step;
        // Keyed by the step itself: edited steps carry no id, yet each is a new monster.
        ++m_monsterKey;
        Q_EMIT monsterKeyChanged();
    }
    const QString text = step ? step->content.value_or(QString()) : QString();
    const QString name = removeFirstEmoji(text);
    // Recomputed even when the step is the same object, so text edited in place still reaches the
    // screen.
    assign(this, m_face, step ? extractEmoji(text) : QString(), &FocusViewState::faceChanged);
    // The fallback name is for a step whose text is empty or only an emoji; no step at all gives
    // an empty name.
    assign(this, m_monsterName, step ? (name.isEmpty() ? u"未知魔物"_s : name) : QString(),
        &FocusViewState::monsterNameChanged);
}

void FocusViewState::updateSplit()
{
    // Shared condition for the button and the hint. Each flag used here needs an updateSplit()
    // call after it changes, or the two stay stale until the next refresh.
    const bool free = m_currentStep && !m_isAttacking && !m_claiming && !m_splitting;
    assign(
        this, m_canSplit, free && m_runner && m_store && !m_store->isDecomposing(), &FocusViewState::canSplitChanged);
    // The limit is 180000 ms. The tick's refresh comes through here, so the hint appears about a
    // second after that at the latest.
    assign(
        this, m_splitHint, free && m_stepStopwatch.elapsedMs() >= splitHintAfterMs, &FocusViewState::splitHintChanged);
}

void FocusViewState::setRunner(DecompositionRunner *runner)
{
    if (m_runner == runner)
        return;
    m_runner = runner;
    Q_EMIT runnerChanged();
    updateSplit();
}

void FocusViewState::splitCurrent()
{
    if (!m_canSplit)
        return;
    // Raised before the coroutine starts, because a QCoro task runs at once up to its first
    // suspension. The updateSplit() that follows clears m_canSplit, so a second call returns
    // early.
    assign(this, m_splitting, true, &FocusViewState::splittingChanged);
    updateSplit();
    splitStep(this, m_runner, m_todoId, m_currentStep);
}

void FocusViewState::splitEnded(bool replaced)
{
    assign(this, m_splitting, false, &FocusViewState::splittingChanged);
    // The first new step is a fresh start: its own clock, and no hint for a while.
    if (replaced)
        restartStepClock();
    refresh();
}

void FocusViewState::onTick()
{
    // refresh() itself starts the stopwatch once a task is found; until then, and while the clock
    // is stopped, ticks do nothing.
    if (m_stepStopwatch.isRunning())
        refresh();
}

void FocusViewState::attack()
{
    if (m_isAttacking || m_claiming || !m_store || !m_todo || !m_currentStep)
        return;
    FocusBattle::attack(this, m_store, m_todo, m_currentStep);
}

void FocusViewState::slashKill()
{
    // m_onlyOne rules this out for a single remaining step, which is left to attack().
    if (m_isAttacking || m_claiming || m_onlyOne || !m_store || !m_todo || !m_currentStep)
        return;
    FocusBattle::slashKill(this, m_store, m_todo, m_currentStep, m_unfinished);
}

void FocusViewState::toggleAutoRead()
{
    m_autoRead = !m_autoRead;
    Q_EMIT autoReadChanged();
    if (!m_autoRead)
        TtsHelper::stop();
    // Forgetting the last text lets refresh() read the current step again after switching on, even
    // if it was already spoken.
    m_lastSpokenText.reset();
    refresh();
}

void FocusViewState::claimSpoils()
{
    // One completion per victory: a second press, while it runs or after, would pay it twice.
    if (m_claiming || m_claimed || !m_victory || !m_store || !m_todo)
        return;
    m_claimed = true;
    m_stepStopwatch.stop();
    m_stepStopwatch.reset();
    // onTick() skips a stopped clock, so the zeroed time is published here.
    assign(this, m_shownFocusTime, _getFocusTime(), &FocusViewState::focusTimeChanged);
    setClaiming(true);
    FocusBattle::claim(this, m_store, m_todo);
}

void FocusViewState::setAttacking(bool on)
{
    assign(this, m_isAttacking, on, &FocusViewState::isAttackingChanged);
    updateSplit();
}

void FocusViewState::setHit(bool on)
{
    assign(this, m_isHit, on, &FocusViewState::isHitChanged);
}

void FocusViewState::setDying(bool on)
{
    assign(this, m_isDying, on, &FocusViewState::isDyingChanged);
}

void FocusViewState::setShowSlash(bool on)
{
    assign(this, m_showSlash, on, &FocusViewState::showSlashChanged);
}

void FocusViewState::setClaiming(bool on)
{
    assign(this, m_claiming, on, &FocusViewState::claimingChanged);
}

void FocusViewState::restartStepClock()
{
    m_stepStopwatch.reset();
    // Shows 00:00 at once instead of at the next tick.
    assign(this, m_shownFocusTime, _getFocusTime(), &FocusViewState::focusTimeChanged);
}

SubtaskList FocusViewState::_flattenSubtasks(const std::optional<SubtaskList> &steps)
{
    SubtaskList out;
    appendPreOrder(steps, out, false);
    return out;
}

SubtaskList FocusViewState::unfinishedSubtasks(const std::optional<SubtaskList> &steps)
{
    SubtaskList out;
    appendPreOrder(steps, out, true);
    return out;
}

double FocusViewState::_calculateProgress(const Todo &todo)
{
    const SubtaskList flat = _flattenSubtasks(todo.subtasks);
    const qsizetype n = flat.size();
    if (n == 0)
        return 0;
    // A lone step has no others to share the second half with, so it fills the whole bar.
    if (n == 1)
        return flat.first()->isComplete ? 1 : 0;
    double progress = flat.first()->isComplete ? 0.5 : 0;
    for (qsizetype i = 1; i < n; ++i) {
        // With four steps, the first and one other done give 0.5 + 0.5 / 3, about 0.67. Nested
        // steps weigh the same as top-level ones.
        if (flat.at(i)->isComplete)
            progress += 0.5 / double(n - 1);
    }
    return progress;
}

QString FocusViewState::formatFocusTime(qint64 ms)
{
    // Negative durations become 00:00 and part seconds are dropped: 3725900 ms is 3725 s, shown as
    // 62:05.
    const qint64 totalSeconds = std::max<qint64>(ms, 0) / 1000;
    const qint64 minutes = totalSeconds / 60;
    const qint64 seconds = totalSeconds - 60 * minutes;
    return u"%1:%2"_s.arg(minutes, 2, 10, QChar(u'0')).arg(seconds, 2, 10, QChar(u'0'));
}

} // namespace quendra
