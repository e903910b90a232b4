/*
 * Ties a break-down control to three outside objects: the granularity is read from and written to
 * the application settings, the busy flag comes from the attached store, and the run itself is
 * handed to the runner with the current task id.
 */
#include "break_button_state.h"

#include "controllers/todo_controller.h"
#include "settings/app_settings.h"

namespace quendra {

BreakButtonState::BreakButtonState(QObject *parent)
    : TodoStoreState(parent)
{
    connect(&AppSettings::instance(), &AppSettings::decomposeGranularityChanged, this,
        &BreakButtonState::granularityChanged);
}

int BreakButtonState::granularity() const
{
    return int(AppSettings::instance().decomposeGranularity());
}

void BreakButtonState::setGranularity(int value)
{
    // Checked before the cast, so a value such as 3 or -1 leaves the stored setting as it was.
    if (value >= 0 && value <= 2)
        AppSettings::instance().setDecomposeGranularity(AppSettings::DecomposeGranularity(value));
}

void BreakButtonState::attachStore(TodoController *store)
{
    if (store)
        connect(store, &TodoController::isDecomposingChanged, this, &BreakButtonState::decomposingChanged);
    // Sent for a null store too: decomposing() is then false, and bindings must read it again.
    Q_EMIT decomposingChanged();
}

void BreakButtonState::setTodoId(qint64 id)
{
    if (m_todoId == id)
        return;
    m_todoId = id;
    Q_EMIT todoIdChanged();
}

DecompositionRunner *BreakButtonState::runner() const
{
    return m_runner;
}

void BreakButtonState::setRunner(DecompositionRunner *runner)
{
    if (m_runner == runner)
        return;
    m_runner = runner;
    Q_EMIT runnerChanged();
}

bool BreakButtonState::decomposing() const
{
    return m_store && m_store->isDecomposing();
}

QCoro::Task<> BreakButtonState::decompose()
{
    if (m_runner)
        co_await m_runner->run(m_todoId);
}

} // namespace quendra
