#pragma once

#include "inventory_group_model.h"
#include "reward_store_state.h"

#include <QCoroTask>
#include <QSet>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace quendra {

/// The inventory's logic: the won rewards grouped into cards, and using one up with a final
/// celebration.
class InventoryState : public quendra::RewardStoreState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendra::InventoryGroupModel *groups READ groups CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)

public:
    explicit InventoryState(QObject *parent = nullptr);

    InventoryGroupModel *groups() { return &m_groups; }
    bool empty() const { return m_empty; }

    /// Uses one reward of the card in row: the celebration over card's screen, then the group's
    /// first item is deleted. An item already on its way out is skipped, so two quick taps use
    /// two rewards; a card with none left to use ignores the tap.
    Q_INVOKABLE void useReward(int row, QQuickItem *card);

Q_SIGNALS:
    void emptyChanged();

protected:
    void attachRewardStore(RewardController *store) override;

private:
    void refresh();
    QCoro::Task<> deleteItem(qint64 id);

    InventoryGroupModel m_groups;
    QSet<qint64> m_using;
    bool m_empty = true;
};

} // namespace quendra
