/*
 * Swaps the store a screen state listens to, cutting the old connections before the subclass
 * attaches.
 */
#include "reward_store_state.h"

#include "controllers/reward_controller.h"

namespace quendra {

RewardController *RewardStoreState::rewardStore() const
{
    return m_rewardStore;
}

void RewardStoreState::setRewardStore(RewardController *store)
{
    if (m_rewardStore == store)
        return;
    if (m_rewardStore) {
        disconnect(m_rewardStore, nullptr, this, nullptr);
        disconnect(m_rewardStore->rewardItemsModel(), nullptr, this, nullptr);
    }
    // Set before attachRewardStore, because overrides refresh from m_rewardStore.
    m_rewardStore = store;
    attachRewardStore(store);
    Q_EMIT rewardStoreChanged();
}

} // namespace quendra
