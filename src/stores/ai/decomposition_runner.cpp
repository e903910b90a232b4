#include "decomposition_runner.h"

#include "ai_failure.h"
#include "ai_helper.h"
#include "controllers/todo_controller.h"
#include "decompose.h"
#include "split_step.h"

#include <QCoroSignal>
#include <QJSEngine>
#include <utility>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
DecompositionRunner *g_runner = nullptr;

// Fewer than two steps would not make the step any smaller.
constexpr qsizetype kMinSplitSteps = 2;
} // namespace

DecompositionRunner::DecompositionRunner(TodoController *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    g_runner = this;
}

DecompositionRunner::~DecompositionRunner()
{
    cancel();
    if (g_runner == this)
        g_runner = nullptr;
}

DecompositionRunner *DecompositionRunner::create(QQmlEngine *, QJSEngine *)
{
    if (g_runner)
        QJSEngine::setObjectOwnership(g_runner, QJSEngine::CppOwnership);
    return g_runner;
}

void DecompositionRunner::begin(qint64 id)
{
    if (m_todoId != id) {
        m_todoId = id;
        Q_EMIT todoIdChanged();
    }
    m_holding = true;
    m_store->setIsDecomposing(true);
}

void DecompositionRunner::end()
{
    if (!std::exchange(m_holding, false))
        return;
    if (m_store)
        m_store->setIsDecomposing(false);
}

void DecompositionRunner::cancel()
{
    // The token goes first: the waiting turns woken by the flag below must find it cancelled.
    const AiCancelTokenPtr ending = std::exchange(m_cancel, std::make_shared<AiCancelToken>());
    ending->cancel();
    if (m_holding)
        m_buffer.clear();
    end();
}

QCoro::Task<> DecompositionRunner::run(qint64 id)
{
    return breakDown(id, m_cancel);
}

QCoro::Task<> DecompositionRunner::runBeforeFocus(qint64 id)
{
    const QPointer<TodoController> store = m_store;
    const AiCancelTokenPtr cancel = m_cancel;
    // One break-down at a time; the user waiting to start gets the next turn. A cancel frees the
    // flag, so this wakes for it too.
    while (store && !cancel->isCancelled() && store->isDecomposing()) {
        auto ended = qCoro(store.data(), &TodoController::isDecomposingChanged);
        co_await ended;
    }
    // The runner's destructor cancels too.
    if (!store || cancel->isCancelled())
        co_return;
    const TodoPtr todo = store->findById(id);
    // The break-down that ran meanwhile may have been this task's.
    if (!todo || (todo->subtasks && !todo->subtasks->isEmpty()))
        co_return;
    auto running = breakDown(id, cancel);
    co_await running;
}

QCoro::Task<> DecompositionRunner::breakDown(qint64 id, AiCancelTokenPtr cancel)
{
    // The runner's destructor cancels, so past the suspension a live token means a live runner.
    const QPointer<TodoController> store = m_store;
    if (!store || store->isDecomposing() || cancel->isCancelled())
        co_return;
    const TodoPtr todo = store->findById(id);
    if (!todo)
        co_return;

    const QString account = store->account();
    begin(id);
    auto streaming = streamDecomposition(todo, &m_buffer, cancel);
    const Decomposition answer = co_await streaming;
    // Whoever cancelled has freed the flag already, maybe for a newer break-down.
    if (!store || cancel->isCancelled())
        co_return;
    // A fetch may have replaced the record while the answer streamed; write to the live one.
    // A task deleted meanwhile is not brought back, and another account never gets the steps.
    const TodoPtr current = store->findById(id);
    if (current && !answer.steps.isEmpty() && store->account() == account) {
        current->subtasks = answer.steps;
        store->updateTodo(current);
    }
    if (answer.outcome != AiHelper::StreamOutcome::answered)
        m_buffer.clear();
    end();
}

QCoro::Task<bool> DecompositionRunner::split(qint64 id, SubtaskPtr step)
{
    const QPointer<TodoController> store = m_store;
    const AiCancelTokenPtr cancel = m_cancel;
    if (!store || !step || step->isComplete || store->isDecomposing())
        co_return false;
    const TodoPtr todo = store->findById(id);
    if (!todo || !findStep(todo->subtasks, step))
        co_return false;

    const QString account = store->account();
    begin(id);
    m_buffer.clear();
    auto streaming
        = AiHelper::streamChat(&m_buffer, getSplitStepPrompt(*todo, step->content.value_or(QString())), cancel,
            AiHelper::Refusal::failure); // a refused split would otherwise read as a poor answer
    const AiHelper::StreamOutcome outcome = co_await streaming;
    if (!store || cancel->isCancelled())
        co_return false;
    if (store->account() != account) {
        m_buffer.clear();
        end();
        co_return false;
    }
    const SubtaskList fresh
        = outcome == AiHelper::StreamOutcome::answered ? subtasksFromAnswer(m_buffer.text()) : SubtaskList();
    // Written to the live record: a fetch may have replaced it meanwhile. A step struck or
    // removed meanwhile is left alone.
    const TodoPtr current = store->findById(id);
    const SubtaskPtr target = current ? findStep(current->subtasks, step) : nullptr;
    const bool open = target && !target->isComplete;
    const bool replaced = open && fresh.size() >= kMinSplitSteps && replaceStep(*current->subtasks, target, fresh);
    if (replaced) {
        store->todosModel()->notifyChanged(); // the new steps show before the backend answers
        store->updateTodo(current);
    } else if (outcome != AiHelper::StreamOutcome::failed && open)
        aifailure::show(aifailure::notSplit()); // nothing said it yet
    end();
    co_return replaced;
}

} // namespace quendra
