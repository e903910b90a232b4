#pragma once

#include "models/reward_item_list_model.h"
#include "my_data_response.h"
#include "reward_pool.h"
#include "snapshot_sync.h"
#include "sync/change_outbox.h"
#include "sync/journal_entry.h"
#include "tip.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// The reward side of the account: the inventory, the reward pool, balance changes and the
/// saving of the tip list. The balance itself is TodoController::points.
class RewardController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(quendra::RewardItemListModel *rewardItems READ rewardItemsModel CONSTANT)
    Q_PROPERTY(bool hasRewardPool READ hasRewardPool NOTIFY rewardPoolChanged)
    Q_PROPERTY(QStringList poolRewards READ poolRewards NOTIFY rewardPoolChanged)

public:
    // No default argument: Qt 6.4 builds a QML singleton with the default constructor when there
    // is one, ignoring create(), and QML would get a second, empty store.
    explicit RewardController(QObject *parent);
    static RewardController *create(QQmlEngine *, QJSEngine *);

    RewardItemListModel *rewardItemsModel() { return &m_rewardItems; }
    const QList<RewardItem> &rewardItems() const { return m_rewardItems.items(); }
    const std::optional<RewardPool> &rewardPool() const { return m_rewardPool; }
    void setRewardPool(std::optional<RewardPool> pool);
    bool hasRewardPool() const { return m_rewardPool.has_value(); }
    QStringList poolRewards() const { return m_rewardPool ? m_rewardPool->rewards : QStringList(); }

    /// This store's part of a snapshot: the inventory and the first reward pool.
    void applySnapshot(const MyDataResponse &data);
    /// Forgets the inventory and the pool (sign-out).
    void clearAccount();

    /// Where every change is recorded before it shows, and what whole-list writes change from.
    void setOutbox(ChangeOutbox *outbox, SnapshotSync *sync);
    /// Where the balance is read (TodoController::points, wired by the application).
    void setBalanceSource(std::function<qint64()> balance) { m_balance = std::move(balance); }

    // Changes: each is recorded in the change journal, shows at once and reaches the backend in
    // order. The balance is TodoController::points; the caller moves it.
    /// False when the payout could not be recorded.
    bool addPoints(qint64 points);
    /// The new balance (also announced by pointsDeducted). Throws BackendError when the balance
    /// is short ("Exception: Insufficient points", status 400) or nothing could be recorded.
    QCoro::Task<qint64> deductPoints(qint64 points);
    /// A draw: the deduction and every won reward recorded together before anything shows, so
    /// quitting halfway loses nothing that was paid for. Throws like deductPoints.
    qint64 recordDraw(qint64 points, const QStringList &rewards);
    QCoro::Task<> createRewardItem(QString text);
    QCoro::Task<> deleteRewardItem(qint64 id);
    QCoro::Task<> createOrUpdateRewardPool(QStringList texts);
    /// The tips as they are now (they show at once and go to the backend in order).
    QCoro::Task<QList<Tip>> setTips(QList<Tip> tips);

Q_SIGNALS:
    void rewardPoolChanged();
    /// A deduction went through; the balance is now this (TodoController::points follows).
    void pointsDeducted(qint64 balance);

private:
    QList<JournalEntry> _drawEntries(qint64 points, const QStringList &rewards);

    QPointer<ChangeOutbox> m_outbox;
    QPointer<SnapshotSync> m_sync;
    std::function<qint64()> m_balance;
    RewardItemListModel m_rewardItems;
    std::optional<RewardPool> m_rewardPool;
};

} // namespace quendra
