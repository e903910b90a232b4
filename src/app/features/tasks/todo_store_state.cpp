/*
 * Swaps the task store of a screen state in a fixed order: drop the old connections, keep the new
 * pointer, let attachStore react, then announce the change.
 */
#include "todo_store_state.h"

#include "controllers/todo_controller.h"

namespace quendra {

TodoController *TodoStoreState::store() const
{
    return m_store;
}

void TodoStoreState::setStore(TodoController *store)
{
    if (m_store == store)
        return;
    if (m_store) {
        disconnect(m_store, nullptr, this, nullptr);
        disconnect(m_store->todosModel(), nullptr, this, nullptr);
        disconnect(m_store->tipsModel(), nullptr, this, nullptr);
    }
    m_store = store;
    attachStore(store);
    Q_EMIT storeChanged();
}

} // namespace quendra
