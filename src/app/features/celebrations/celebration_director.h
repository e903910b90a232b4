#pragma once

#include "scoring/completion_rewards.h"

#include <QObject>

class QQuickItem;

namespace quendra {

/// Celebrates a payout: the point card, the confetti with its boom, and the chime or fanfare.
/// Each effect is started without waiting; its failures are logged and go no further.
class CelebrationDirector : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// The balance went from fromPoints to toPoints by a payout made with reward's arguments.
    void celebrate(qint64 fromPoints, qint64 toPoints, const SmallReward &reward);

    /// A won reward is used up: the boom and a confetti burst over context's screen (when
    /// confetti is on), then the chime, which the boom's lead window holds back 100 ms.
    static void celebrateRewardUse(QQuickItem *context);

    /// Takes every confetti burst and the point card off the main window at once: the account
    /// they celebrated has signed out.
    static void endAll();
};

} // namespace quendra
