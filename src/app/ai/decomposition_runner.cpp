#include "decomposition_runner.h"

#include "ai_helper.h"
#include "controllers/todo_controller.h"
#include "decompose.h"
#include "notices/neo_snackbar.h"
#include "split_step.h"

#include <QCoroSignal>
#include <QJSEngine>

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
    if (g_runner == this)
        g_runner = nullptr;
}

DecompositionRunner *DecompositionRunner::create(QQmlEngine *, QJSEngine *)
{
    if (g_runner)
        QJSEngine::setObjectOwnership(g_runner, QJSEngine::CppOwnership);
    return g_runner;
}

QCoro::Task<> DecompositionRunner::run(qint64 id)
{
    return breakDown(id, true);
}

QCoro::Task<> DecompositionRunner::runBeforeFocus(qint64 id)
{
    const QPointer<TodoController> store = m_store;
    const QPointer<DecompositionRunner> self(this);
    // One break-down at a time; the user waiting to start gets the next turn.
    while (store && self && store->isDecomposing()) {
        auto ended = qCoro(store.data(), &TodoController::isDecomposingChanged);
        co_await ended;
    }
    if (!store || !self)
        co_return;
    const TodoPtr todo = store->findById(id);
    // The break-down that ran meanwhile may have been this task's.
    if (!todo || (todo->subtasks && !todo->subtasks->isEmpty()))
        co_return;
    auto running = breakDown(id, false);
    co_await running;
}

QCoro::Task<> DecompositionRunner::breakDown(qint64 id, bool keepEmptyAnswer)
{
    // Only locals past the first suspension keep this safe if the runner goes first.
    const QPointer<TodoController> store = m_store;
    const QPointer<DecompositionRunner> self(this);
    if (!store || store->isDecomposing())
        co_return;
    const TodoPtr todo = store->findById(id);
    if (!todo)
        co_return;

    if (m_todoId != id) {
        m_todoId = id;
        Q_EMIT todoIdChanged();
    }
    store->setIsDecomposing(true);
    auto streaming = streamDecomposition(todo, &m_buffer);
    const SubtaskList steps = co_await streaming;
    if (!store)
        co_return;
    // A fetch may have replaced the record while the answer streamed; write to the live one.
    // A task deleted meanwhile is not brought back.
    const TodoPtr current = store->findById(id);
    if (current && (keepEmptyAnswer || !steps.isEmpty())) {
        current->subtasks = steps;
        store->updateTodo(current);
    }
    store->setIsDecomposing(false);
}

QCoro::Task<bool> DecompositionRunner::split(qint64 id, SubtaskPtr step)
{
    const QPointer<TodoController> store = m_store;
    const QPointer<DecompositionRunner> self(this);
    if (!store || !step || step->isComplete || store->isDecomposing())
        co_return false;
    const TodoPtr todo = store->findById(id);
    if (!todo || !findStep(todo->subtasks, step))
        co_return false;

    if (m_todoId != id) {
        m_todoId = id;
        Q_EMIT todoIdChanged();
    }
    store->setIsDecomposing(true);
    m_buffer.clear();
    auto streaming = AiHelper::streamChat(&m_buffer, getSplitStepPrompt(*todo, step->content.value_or(QString())));
    const AiHelper::StreamOutcome outcome = co_await streaming;
    if (!store)
        co_return false;
    const SubtaskList fresh
        = self && outcome == AiHelper::StreamOutcome::answered ? subtasksFromAnswer(m_buffer.text()) : SubtaskList();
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
        showNeoSnack(u"Error"_s, u"没能把这一步拆得更小，请再试一次"_s, true); // nothing said it yet
    store->setIsDecomposing(false);
    co_return replaced;
}

} // namespace quendra
