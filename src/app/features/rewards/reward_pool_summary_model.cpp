/*
 * Condenses the pool's list of texts into one row per distinct text and serves the rows to a view.
 * setPool has summarize() count, grade and sort the rows, then passes them to syncRows with the
 * text as key, which is unique because duplicates were merged. The detail text is formatted on
 * request from the stored count and chance.
 */
#include "reward_pool_summary_model.h"

#include "rewards/gacha_draw.h"
#include "rewards/reward_rarity.h"

#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quendra {

int RewardPoolSummaryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant RewardPoolSummaryModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case TextRole:
        return entry.text;
    case CountRole:
        return entry.count;
    case ChanceRole:
        return entry.chance;
    case RarityRole:
        return entry.rarity;
    case DetailRole:
        return detailText(entry);
    }
    return {};
}

QHash<int, QByteArray> RewardPoolSummaryModel::roleNames() const
{
    return { { TextRole, "text" }, { CountRole, "count" }, { ChanceRole, "chance" }, { RarityRole, "rarity" },
        { DetailRole, "detail" } };
}

void RewardPoolSummaryModel::setPool(const QStringList &rewards)
{
    syncRows(m_entries, summarize(rewards), [](const Entry &e) { return e.text; });
}

QList<RewardPoolSummaryModel::Entry> RewardPoolSummaryModel::summarize(const QStringList &rewards)
{
    QList<Entry> entries;
    QHash<QString, qsizetype> rowOf;
    for (const QString &text : rewards) {
        const auto row = rowOf.constFind(text);
        if (row != rowOf.cend()) {
            // The stored position stays right because this loop only appends; sorting comes later.
            ++entries[*row].count;
            continue;
        }
        rowOf.insert(text, entries.size());
        entries.append({ text, 1, 0, 0 });
    }
    // Needs a second pass because the counts are final only now: in [A, B, A, C], A has 2 of 4.
    for (Entry &entry : entries) {
        entry.chance = GachaDraw::chanceOfCount(entry.count, int(rewards.size()));
        entry.rarity = int(RewardRarityUtil::rarityForChance(entry.chance));
    }
    // Equal counts keep their order, which std::sort would not promise. The positions in rowOf no
    // longer apply after this.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.count > b.count; });
    return entries;
}

QString RewardPoolSummaryModel::detailText(const Entry &entry)
{
    // One decimal is shown, so a chance of 33.333 reads 33.3%.
    return u"x"_s + QString::number(entry.count) + u"  ·  "_s + QString::number(entry.chance, 'f', 1) + u"%"_s;
}

} // namespace quendra
