#include "break_button_state.h"

#include "ai/decompose.h"
#include "controllers/todo_controller.h"

namespace quendra {

BreakButtonState::BreakButtonState(QObject *parent)
    : TodoStoreState(parent)
{ }

void BreakButtonState::attachStore(TodoController *store)
{
    if (store)
        connect(store, &TodoController::isDecomposingChanged, this, &BreakButtonState::decomposingChanged);
    Q_EMIT decomposingChanged();
}

void BreakButtonState::setTodoId(qint64 id)
{
    if (m_todoId == id)
        return;
    m_todoId = id;
    Q_EMIT todoIdChanged();
}

void BreakButtonState::setBuffer(TextBuffer *buffer)
{
    if (m_buffer == buffer)
        return;
    m_buffer = buffer;
    Q_EMIT bufferChanged();
}

bool BreakButtonState::decomposing() const
{
    return m_store && m_store->isDecomposing();
}

QCoro::Task<> BreakButtonState::decompose()
{
    // Only locals past the first suspension: the panel may close while the answer streams.
    const QPointer<TodoController> store = m_store;
    const qint64 id = m_todoId;
    if (!store || store->isDecomposing())
        co_return;
    const TodoPtr todo = store->findById(id);
    if (!todo)
        co_return;

    store->setIsDecomposing(true);
    const SubtaskList steps = co_await streamDecomposition(todo, m_buffer);
    if (!store)
        co_return;
    // A fetch may have replaced the record while the answer streamed; write to the live one.
    // A task deleted meanwhile is not brought back.
    if (const TodoPtr current = store->findById(id)) {
        current->subtasks = steps;
        store->updateTodo(current);
    }
    store->setIsDecomposing(false);
}

} // namespace quendra
