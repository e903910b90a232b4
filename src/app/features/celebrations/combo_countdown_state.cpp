/*
 * Tracks how much of the combo window is left and how long the combo is. Each one-second tick
 * recomputes the time from the latest completion instead of counting down, so late ticks do not
 * add up to an error. A change of the task list refreshes both values, a tick only the time.
 */
#include "combo_countdown_state.h"

#include "controllers/todo_controller.h"
#include "platform/clock.h"
#include "scoring/completion_rewards.h"

using namespace Qt::StringLiterals;

namespace quendra {

ComboCountdownState::ComboCountdownState(QObject *parent)
    : ComboCountdownState(nullptr, parent)
{ }

ComboCountdownState::ComboCountdownState(TodoController *store, QObject *parent)
    : TodoStoreState(parent)
{
    setStore(store);
    m_timer = Clock::instance().createTimer(this);
    m_timer->setSingleShot(false);
    connect(m_timer, &Timer::timeout, this, &ComboCountdownState::_updateRemainingTime);
    m_timer->start(1000);
}

void ComboCountdownState::attachStore(TodoController *store)
{
    if (store)
        connect(store->todosModel(), &ObservableList::changed, this, [this] {
            _updateRemainingTime();
            _updateCombo();
        });
    _updateRemainingTime();
    _updateCombo();
}

// Minutes are not padded, seconds are: 65 gives 1:05 and 600 gives 10:00.
QString ComboCountdownState::_formatTime(int secs)
{
    return QString::number(secs / 60) + u":"_s + QStringLiteral("%1").arg(secs % 60, 2, 10, QLatin1Char('0'));
}

void ComboCountdownState::_updateRemainingTime()
{
    const std::optional<DateTime> latest = m_store ? rewards::latestCompletion(m_store->todos()) : std::nullopt;
    // Stays at the full window when there is no store or no completion yet.
    int remaining = rewards::comboWindowSeconds;
    if (latest) {
        // Whole seconds, truncated toward zero.
        const qint64 elapsed = latest->usecsTo(Clock::instance().now()) / 1'000'000;
        // A completion stamped ahead of this clock counts as just now, not as a longer window.
        remaining = int(std::clamp<qint64>(rewards::comboWindowSeconds - elapsed, 0, rewards::comboWindowSeconds));
    }
    _set(&m_remainingSeconds, remaining, &ComboCountdownState::remainingSecondsChanged);
}

void ComboCountdownState::_updateCombo()
{
    _set(&m_comboCount, m_store ? m_store->_getComboCount() : 0, &ComboCountdownState::comboCountChanged);
}

// Shared by both fields: stores a changed value and emits the signal passed in.
void ComboCountdownState::_set(int *field, int value, void (ComboCountdownState::*signal)())
{
    if (*field == value)
        return;
    // Has to be read before the write, so that shownChanged is emitted only when the new value
    // flips the visibility.
    const bool wasShown = shown();
    *field = value;
    Q_EMIT(this->*signal)();
    if (shown() != wasShown)
        Q_EMIT shownChanged();
}

} // namespace quendra
