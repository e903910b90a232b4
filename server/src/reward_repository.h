#pragma once

#include "reward_item.h"
#include "reward_pool.h"

#include <QList>
#include <QStringList>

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

    RewardItem createItem(const QString &name, const std::optional<int> &level);
    bool removeItem(qint64 id);
    QList<RewardItem> items();

    /// Creates the user's one pool or replaces its rewards.
    RewardPool savePool(const QStringList &rewards);
    /// The user's pools: none or one.
    QList<RewardPool> pools();

private:
    Database &m_db;
    qint64 m_owner;
};

} // namespace quendra::server
