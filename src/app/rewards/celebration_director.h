#pragma once

#include "scoring/completion_rewards.h"

#include <QObject>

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
};

} // namespace quendra
