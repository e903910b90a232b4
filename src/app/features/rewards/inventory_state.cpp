/*
 * Keeps the grouped inventory in step with the reward store and uses up one reward per accepted
 * tap. A change of the pool or of the items leads to refresh(), which regroups everything.
 * useReward picks an id, and deleteItem holds it in m_using while the deletion runs.
 */
#include "inventory_state.h"

#include "controllers/reward_controller.h"
#include "features/celebrations/celebration_director.h"

#include <QPointer>

namespace quendra {

InventoryState::InventoryState(QObject *parent)
    : RewardStoreState(parent)
{ }

void InventoryState::attachRewardStore(RewardController *store)
{
    if (store) {
        connect(store, &RewardController::rewardPoolChanged, this, &InventoryState::refresh);
        connect(store->rewardItemsModel(), &ObservableList::changed, this, &InventoryState::refresh);
    }
    refresh();
}

void InventoryState::refresh()
{
    if (m_rewardStore)
        m_groups.setInventory(m_rewardStore->rewardItems(), m_rewardStore->poolRewards());
    else
        m_groups.setInventory({}, {});
    const bool empty = m_groups.rowCount() == 0;
    if (m_empty != empty) {
        m_empty = empty;
        Q_EMIT emptyChanged();
    }
}

void InventoryState::useReward(int row, QQuickItem *card)
{
    if (!m_rewardStore || row < 0 || row >= m_groups.rowCount())
        return;
    qint64 id = -1;
    for (qint64 candidate : m_groups.groups().at(row).itemIds) {
        // With ids [-1, 4, 7] and 4 already in m_using, this picks 7.
        if (candidate >= 0 && !m_using.contains(candidate)) {
            id = candidate;
            break;
        }
    }
    if (id < 0)
        return;
    CelebrationDirector::celebrateRewardUse(card);
    deleteItem(id);
}

QCoro::Task<> InventoryState::deleteItem(qint64 id)
{
    QPointer<InventoryState> self(this);
    // A QCoro task runs at once up to its first suspension, so the id is marked before useReward
    // returns.
    m_using.insert(id);
    auto deletion = m_rewardStore->deleteRewardItem(id);
    co_await deletion;
    // A failed deletion leaves the item, which may then be used again.
    if (self)
        self->m_using.remove(id);
}

} // namespace quendra
