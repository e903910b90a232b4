#pragma once

#include "reward_item.h"
#include "reward_pool.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace quendra::server {

class Database;

/// One user's inventory of won rewards and their reward pool.
class RewardRepository
{
public:
    RewardRepository(Database &database, qint64 owner)
        : m_db(database)
        , m_owner(owner)
    { }

    /// The new item, or nothing when the user already holds most items.
    std::optional<RewardItem> createItem(const QString &name, const std::optional<int> &level, qint64 most);
    bool removeItem(qint64 id);
    QList<RewardItem> items();
    /// Items written by the account's changes after seq.
    QList<RewardItem> itemsChangedAfter(qint64 seq);
    bool poolChangedAfter(qint64 seq);

    /// Creates the user's one pool or replaces its rewards.
    RewardPool savePool(const QStringList &rewards);
    /// The user's pools: none or one.
    QList<RewardPool> pools();

private:
    QList<RewardItem> selectItems(const QString &condition, const QVariantList &values);

    Database &m_db;
    qint64 m_owner;
};

} // namespace quendra::server
