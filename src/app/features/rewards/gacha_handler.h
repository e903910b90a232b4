#pragma once

#include "rewards/gacha_draw.h"

#include <QCoroTask>
#include <QPointer>

namespace quendra {

class RewardController;
class TodoController;

/// A draw from the reward pool: the checks, the payment, the reveal and the won items.
class GachaHandler
{
public:
    /// Draws once (or ten times for isTen) at price points a draw. An empty pool or too few
    /// points end it with a notice; so does a refused payment, which the backend must accept
    /// before anything is drawn. Then the won items are created and the reveal shows them;
    /// finishes when it has closed.
    static QCoro::Task<> _handleGacha(
        QPointer<RewardController> rewardStore, QPointer<TodoController> taskStore, int price, bool isTen);

    /// Shows the reveal dialog of results and finishes when it has closed (at once without a window).
    static QCoro::Task<> showReveal(QList<GachaResult> results);
};

} // namespace quendra
