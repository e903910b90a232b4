#pragma once

#include "observable_list.h"
#include "reward_item.h"

#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The reward store's `rewardItems`: the inventory of won rewards.
class RewardItemListModel : public quendra::ObservableList
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by RewardController")

public:
    enum Role { NameRole = Qt::UserRole + 1, ItemIdRole, LevelRole };

    using ObservableList::ObservableList;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<RewardItem> &items() const { return m_items; }
    void replaceAll(QList<RewardItem> items);
    /// Brings the list to items, matching rewards by id, without a reset.
    void syncTo(const QList<RewardItem> &items);
    /// A reward made here got the backend's id.
    void remapId(qint64 from, qint64 to);
    void append(const RewardItem &item);
    int removeById(qint64 id);
    void clear() { replaceAll({}); }

private:
    QList<RewardItem> m_items;
};

} // namespace quendra
