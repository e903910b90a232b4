#include "reward_repository.h"

#include "change_log.h"
#include "database.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

QString rewardsText(const QStringList &rewards)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(rewards)).toJson(QJsonDocument::Compact));
}

QStringList storedRewards(const QVariant &value)
{
    QStringList rewards;
    const QJsonArray array = QJsonDocument::fromJson(value.toString().toUtf8()).array();
    for (const QJsonValue reward : array) {
        if (!reward.isString())
            throw DatabaseError(u"A stored reward pool is unreadable"_s);
        rewards.append(reward.toString());
    }
    return rewards;
}

} // namespace

std::optional<RewardItem> RewardRepository::createItem(
    const QString &name, const std::optional<int> &level, qint64 most)
{
    Transaction transaction(m_db);
    m_db.lockAccount(m_owner); // concurrent creations, on any server, cannot pass the cap together
    Rows count = m_db.run(u"SELECT COUNT(*) FROM reward_items WHERE owner = ?"_s, { m_owner });
    if (count.next() && count.value(0).toLongLong() >= most)
        return std::nullopt;
    count.finish();
    const qint64 seq = ChangeLog(m_db, m_owner).next();
    Rows inserted = m_db.run(u"INSERT INTO reward_items (owner, name, level, seq) VALUES (?, ?, ?, ?) RETURNING id"_s,
        { m_owner, name, level ? QVariant(*level) : QVariant(), seq });
    if (!inserted.next())
        throw DatabaseError(u"Storing a reward gave no id"_s);
    const qint64 id = inserted.value(0).toLongLong();
    inserted.finish();
    transaction.commit();
    return RewardItem { name, id, level, m_owner };
}

bool RewardRepository::removeItem(qint64 id)
{
    Transaction transaction(m_db);
    ChangeLog changes(m_db, m_owner);
    const qint64 seq = changes.next();
    if (m_db.change(u"DELETE FROM reward_items WHERE id = ? AND owner = ?"_s, { id, m_owner }) == 0)
        return false;
    changes.deleted(ChangeLog::Kind::rewardItem, id, seq);
    transaction.commit();
    return true;
}

QList<RewardItem> RewardRepository::items()
{
    return selectItems({}, {});
}

QList<RewardItem> RewardRepository::itemsChangedAfter(qint64 seq)
{
    return selectItems(u" AND seq > ?"_s, { seq });
}

bool RewardRepository::poolChangedAfter(qint64 seq)
{
    return m_db.run(u"SELECT 1 FROM reward_pools WHERE owner = ? AND seq > ?"_s, { m_owner, seq }).next();
}

QList<RewardItem> RewardRepository::selectItems(const QString &condition, const QVariantList &values)
{
    QVariantList bound { m_owner };
    bound.append(values);
    Rows query = m_db.run(
        u"SELECT id, name, level FROM reward_items WHERE owner = ?"_s + condition + u" ORDER BY id"_s, bound);
    QList<RewardItem> items;
    while (query.next()) {
        RewardItem item;
        item.id = query.value(0).toLongLong();
        if (!query.value(1).isNull())
            item.name = query.value(1).toString();
        if (!query.value(2).isNull())
            item.level = query.value(2).toInt();
        item.owner = m_owner;
        items.append(item);
    }
    return items;
}

RewardPool RewardRepository::savePool(const QStringList &rewards)
{
    const QString text = rewardsText(rewards);
    Transaction transaction(m_db);
    const qint64 seq = ChangeLog(m_db, m_owner).next();
    Rows query = m_db.run(u"INSERT INTO reward_pools (owner, rewards, seq) VALUES (?, ?, ?) "
                          "ON CONFLICT (owner) DO UPDATE SET rewards = excluded.rewards, seq = excluded.seq "
                          "RETURNING id"_s,
        { m_owner, text, seq });
    if (!query.next())
        throw DatabaseError(u"Saving a reward pool gave no row"_s);
    const qint64 id = query.value(0).toLongLong();
    query.finish();
    transaction.commit();
    return RewardPool { id, rewards, m_owner };
}

QList<RewardPool> RewardRepository::pools()
{
    Rows query = m_db.run(u"SELECT id, rewards FROM reward_pools WHERE owner = ?"_s, { m_owner });
    QList<RewardPool> pools;
    while (query.next())
        pools.append(RewardPool { query.value(0).toLongLong(), storedRewards(query.value(1)), m_owner });
    return pools;
}

} // namespace quendra::server
