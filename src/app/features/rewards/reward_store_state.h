#pragma once

#include "controllers/reward_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// Base of the screen states that read or change the reward store. The screen hands the store
/// over (`rewardStore: RewardController` in QML, the setter in C++).
class RewardStoreState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(quendra::RewardController *rewardStore READ rewardStore WRITE setRewardStore NOTIFY rewardStoreChanged)

public:
    using QObject::QObject;

    RewardController *rewardStore() const;
    void setRewardStore(RewardController *store);

Q_SIGNALS:
    void rewardStoreChanged();

protected:
    /// The store was handed over (or taken away: nullptr); connect to it and redraw. The
    /// previous store's connections are already gone.
    virtual void attachRewardStore(RewardController *) { }

    QPointer<RewardController> m_rewardStore;
};

} // namespace quendra
