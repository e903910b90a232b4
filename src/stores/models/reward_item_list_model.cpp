/*
 * Exposes a list of rewards to views as one flat column with three roles. Writers go through the
 * methods here, because views learn of a change only from the model's signals: replaceAll resets
 * everything, while the other changes pass m_items to row helpers inherited from ObservableList.
 */
#include "reward_item_list_model.h"

namespace quendra {

int RewardItemListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant RewardItemListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const RewardItem &item = m_items.at(index.row());
    switch (role) {
    case NameRole:
        return item.name.value_or(QString());
    case ItemIdRole:
        // An unset id gives an invalid QVariant, whereas an unset level reads as 0 and cannot be
        // told from a real 0.
        return item.id ? QVariant(*item.id) : QVariant();
    case LevelRole:
        return item.level.value_or(0);
    }
    return {};
}

QHash<int, QByteArray> RewardItemListModel::roleNames() const
{
    return { { NameRole, "name" }, { ItemIdRole, "itemId" }, { LevelRole, "level" } };
}

void RewardItemListModel::replaceAll(QList<RewardItem> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

void RewardItemListModel::syncTo(const QList<RewardItem> &items)
{
    // Rewards without an id all get the key 0.
    syncRows(m_items, items, [](const RewardItem &item) { return item.id.value_or(0); });
}

void RewardItemListModel::remapId(qint64 from, qint64 to)
{
    remapRowIds(m_items, from, to);
}

void RewardItemListModel::append(const RewardItem &item)
{
    appendRowTo(m_items, item);
}

int RewardItemListModel::removeById(qint64 id)
{
    return removeRowsWithId(m_items, id);
}

} // namespace quendra
