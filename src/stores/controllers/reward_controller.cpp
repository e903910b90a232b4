/*
 * Records reward changes in the outbox first and alters the shown inventory or pool only once that
 * has succeeded. A draw gets its entries from _drawEntries, is grouped and recorded by recordDraw,
 * and announces the new balance with pointsDeducted. The balance is read through m_balance and not
 * kept here. setOutbox has to come before any change, since without an outbox nothing is recorded
 * or shown.
 */
#include "reward_controller.h"

#include "json_writer.h"
#include "net/backend_api.h"
#include "snapshot_sync.h"
#include "store_registry.h"
#include "sync/change_outbox.h"

using namespace Qt::StringLiterals;

namespace quendra {

RewardController::RewardController(QObject *parent)
    : QObject(parent)
{ }

RewardController *RewardController::create(QQmlEngine *, QJSEngine *)
{
    return storeForQml<RewardController>();
}

void RewardController::setRewardPool(std::optional<RewardPool> pool)
{
    m_rewardPool = std::move(pool);
    Q_EMIT rewardPoolChanged();
}

void RewardController::applySnapshot(const MyDataResponse &data)
{
    m_rewardItems.syncTo(data.rewardItems);
    setRewardPool(data.rewardPools.isEmpty() ? std::nullopt : std::optional<RewardPool>(data.rewardPools.first()));
}

void RewardController::clearAccount()
{
    m_rewardItems.clear();
    setRewardPool(std::nullopt);
}

void RewardController::setOutbox(ChangeOutbox *outbox, SnapshotSync *sync)
{
    m_outbox = outbox;
    m_sync = sync;
}

bool RewardController::addPoints(qint64 points)
{
    JournalEntry entry;
    entry.op = JournalOp::addPoints;
    entry.body = QByteArray::number(points);
    return m_outbox && m_outbox->record({ entry });
}

QList<JournalEntry> RewardController::_drawEntries(qint64 points, const QStringList &rewards)
{
    // Without a balance source the balance counts as 0, so any positive price is refused.
    const qint64 balance = m_balance ? m_balance() : 0;
    if (balance < points)
        throw BackendError::refused(u"Insufficient points"_s, 400);
    if (!m_outbox)
        throw BackendError(BackendError::Kind::network, u"Exception: Nothing can be recorded"_s);
    QList<JournalEntry> entries;
    JournalEntry deduction;
    deduction.op = JournalOp::deductPoints;
    deduction.body = QByteArray::number(points);
    entries.append(deduction);
    for (const QString &text : rewards) {
        JournalEntry item;
        item.op = JournalOp::createRewardItem;
        JsonWriter w;
        w.beginObject().field(u"name", text).field(u"level", 0).endObject();
        item.body = w.take();
        // The reward is known by this local id until the backend's answer brings its own;
        // SnapshotSync then remaps it in the list.
        item.localIds = { m_outbox->newLocalId() };
        entries.append(item);
    }
    return entries;
}

qint64 RewardController::recordDraw(qint64 points, const QStringList &rewards)
{
    QList<JournalEntry> entries = _drawEntries(points, rewards);
    // One group: a refusal of the deduction takes the rewards back with it.
    const qint64 group = entries.first().localIds.value(0, m_outbox->newLocalId());
    // The deduction is built without local ids, so the group number falls back to a newly drawn
    // one.
    for (JournalEntry &e : entries)
        e.group = group;
    if (!m_outbox->record(entries))
        throw BackendError(BackendError::Kind::network, u"Exception: Nothing can be recorded"_s);
    // The price is taken off here, as the source is only read, not changed: from 100 points a draw
    // of 30 announces 70.
    const qint64 balance = (m_balance ? m_balance() : 0) - points;
    Q_EMIT pointsDeducted(balance);
    // Entry 0 is the deduction, so entry i belongs to reward i - 1.
    for (qsizetype i = 1; i < entries.size(); ++i) {
        RewardItem item;
        item.name = rewards.at(i - 1);
        item.level = 0;
        item.id = entries.at(i).localIds.first();
        m_rewardItems.append(item);
    }
    return balance;
}

QCoro::Task<qint64> RewardController::deductPoints(qint64 points)
{
    // A draw without rewards; what recordDraw throws reaches the caller when it awaits the task.
    co_return recordDraw(points, {});
}

QCoro::Task<> RewardController::createRewardItem(QString text)
{
    if (!m_outbox)
        co_return;
    JournalEntry entry;
    entry.op = JournalOp::createRewardItem;
    JsonWriter w;
    w.beginObject().field(u"name", text).field(u"level", 0).endObject();
    entry.body = w.take();
    entry.localIds = { m_outbox->newLocalId() };
    if (!m_outbox->record({ entry }))
        co_return;
    RewardItem item;
    item.name = text;
    item.level = 0;
    item.id = entry.localIds.first();
    m_rewardItems.append(item);
}

QCoro::Task<> RewardController::deleteRewardItem(qint64 id)
{
    JournalEntry entry;
    entry.op = JournalOp::deleteRewardItem;
    entry.target = id;
    if (m_outbox && m_outbox->record({ entry }))
        m_rewardItems.removeById(id);
    co_return;
}

QCoro::Task<> RewardController::createOrUpdateRewardPool(QStringList texts)
{
    JsonWriter w;
    w.beginObject().key(u"rewards").beginArray();
    for (const QString &text : std::as_const(texts))
        w.value(text);
    w.endArray().endObject();
    JournalEntry entry;
    entry.op = JournalOp::setRewardPool;
    entry.body = w.take();
    // Asked for before the entry is recorded, because lastWritten looks in the outbox first and
    // could otherwise find this very change.
    entry.before = m_sync ? m_sync->lastWritten(JournalOp::setRewardPool, std::nullopt) : QByteArray();
    if (!m_outbox || !m_outbox->recordUpdate(entry))
        co_return;
    // Starting from the pool held keeps its other fields; only the texts are replaced.
    RewardPool pool = m_rewardPool.value_or(RewardPool());
    pool.rewards = texts;
    setRewardPool(pool);
}

QCoro::Task<QList<Tip>> RewardController::setTips(QList<Tip> tips)
{
    JournalEntry entry;
    entry.op = JournalOp::setTips;
    entry.body = tipsToJson(tips);
    entry.before = m_sync ? m_sync->lastWritten(JournalOp::setTips, std::nullopt) : QByteArray();
    // When nothing was recorded the caller gets an empty list, not its own tips back.
    if (!m_outbox || !m_outbox->recordUpdate(entry))
        co_return QList<Tip>();
    co_return tips;
}

} // namespace quendra
