/*
 * Turns a flat list of won rewards into one row per distinct name and serves those rows to a view.
 * setInventory regroups everything through group() and hands the outcome to syncRows with the name
 * as row key; data() then reads m_groups. The grade is worked out while grouping, so a changed
 * pool shows only after another setInventory call.
 */
#include "inventory_group_model.h"

#include "reward_item.h"
#include "rewards/gacha_draw.h"
#include "rewards/reward_rarity.h"

#include <map>

using namespace Qt::StringLiterals;

namespace quendra {

int InventoryGroupModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_groups.size());
}

QVariant InventoryGroupModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid and out-of-range indexes, which keeps at() below within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Group &group = m_groups.at(index.row());
    switch (role) {
    case NameRole:
        return group.name;
    case CountRole:
        return int(group.itemIds.size());
    case RarityRole:
        return group.rarity;
    case LabelRole:
        return QString(group.name + u" x"_s + QString::number(group.itemIds.size()));
    }
    return {};
}

QHash<int, QByteArray> InventoryGroupModel::roleNames() const
{
    return { { NameRole, "name" }, { CountRole, "count" }, { RarityRole, "rarity" }, { LabelRole, "label" } };
}

void InventoryGroupModel::setInventory(const QList<RewardItem> &items, const QStringList &pool)
{
    syncRows(m_groups, group(items, pool), [](const Group &g) { return g.name; });
}

QList<InventoryGroupModel::Group> InventoryGroupModel::group(const QList<RewardItem> &items, const QStringList &pool)
{
    // QString's ordering compares UTF-16 code units.
    std::map<QString, QList<qint64>> byName;
    // Ids 7 and 9 named A and an id-less B give A with [7, 9] and B with [-1].
    for (const RewardItem &item : items)
        byName[item.name.value_or(QString())].append(item.id.value_or(-1));
    QList<Group> groups;
    for (auto &[name, ids] : byName) {
        const double chance = name.isEmpty() ? 0 : GachaDraw::chanceOf(name, pool);
        groups.append({ name, ids, int(RewardRarityUtil::rarityForChance(chance)) });
    }
    return groups;
}

} // namespace quendra
