#pragma once

#include "models/reward_item_list_model.h"
#include "my_data_response.h"
#include "reward_pool.h"
#include "tip.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>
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

    /// The new balance, or 0 on failure. The caller sets TodoController::points from it.
    QCoro::Task<qint64> addPoints(qint64 points);
    /// The new balance (also announced by pointsDeducted). Throws BackendError on failure;
    /// a refusal for want of points carries the message "Exception: Insufficient points".
    QCoro::Task<qint64> deductPoints(qint64 points);
    QCoro::Task<> createRewardItem(QString text);
    QCoro::Task<> deleteRewardItem(qint64 id);
    QCoro::Task<> createOrUpdateRewardPool(QStringList texts);
    /// The tips as stored by the backend, or an empty list on failure.
    QCoro::Task<QList<Tip>> setTips(QList<Tip> tips);

Q_SIGNALS:
    void rewardPoolChanged();
    /// A deduction went through; the balance is now this (TodoController::points follows).
    void pointsDeducted(qint64 balance);

private:
    RewardItemListModel m_rewardItems;
    std::optional<RewardPool> m_rewardPool;
};

} // namespace quendra
