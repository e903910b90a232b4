/*
 * Turns the balance and the draw price into display text and lets one draw run at a time. Balance
 * changes arrive from the task store through updatePoints(), price changes from the settings. A
 * draw passes both stores to GachaHandler and keeps the drawing flag set until the handler has
 * finished, reveal included.
 */
#include "gacha_panel_state.h"

#include "controllers/reward_controller.h"
#include "controllers/todo_controller.h"
#include "gacha_handler.h"
#include "settings/app_settings.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace quendra {

GachaPanelState::GachaPanelState(QObject *parent)
    : TodoStoreState(parent)
{
    // Forwarded signal to signal; the price and both cost texts are notified by it and read the
    // setting afresh.
    connect(&AppSettings::instance(), &AppSettings::lotteryPointsChanged, this, &GachaPanelState::lotteryPointsChanged);
    updatePoints();
}

void GachaPanelState::setRewardStore(RewardController *store)
{
    if (m_rewardStore == store)
        return;
    m_rewardStore = store;
    Q_EMIT rewardStoreChanged();
}

void GachaPanelState::attachStore(TodoController *store)
{
    if (store)
        connect(store, &TodoController::pointsChanged, this, &GachaPanelState::updatePoints);
    updatePoints();
}

int GachaPanelState::lotteryPoints() const
{
    return AppSettings::instance().lotteryPoints();
}

QString GachaPanelState::singleCostText() const
{
    return costText(lotteryPoints());
}

QString GachaPanelState::tenCostText() const
{
    // Widened before multiplying, so a large price cannot overflow int.
    return costText(qint64(lotteryPoints()) * 10);
}

QString GachaPanelState::costText(qint64 cost)
{
    return u"-"_s + QString::number(cost) + u" pts"_s;
}

qint64 GachaPanelState::wholePoints(qint64 hundredths)
{
    // For example 1249 gives 12, 1250 gives 13 and -1250 gives -13.
    return std::llround(double(hundredths) / 100.0);
}

void GachaPanelState::updatePoints()
{
    const QString text = u"当前 "_s + QString::number(wholePoints(m_store ? m_store->points() : 0)) + u" pts"_s;
    // Different balances can give the same text, such as 1201 and 1249, both 12; the signal is
    // then left out.
    if (m_pointsText == text)
        return;
    m_pointsText = text;
    Q_EMIT pointsTextChanged();
}

QCoro::Task<> GachaPanelState::draw(bool isTen)
{
    // A second tap while the payment is on its way would pay twice for two reveals at once.
    if (m_drawing)
        co_return;
    // The panel may be destroyed while the draw runs, so the flag is reset only if it still
    // exists.
    QPointer<GachaPanelState> self(this);
    setDrawing(true);
    auto handled = GachaHandler::_handleGacha(m_rewardStore, m_store, lotteryPoints(), isTen);
    co_await handled;
    if (self)
        self->setDrawing(false);
}

void GachaPanelState::setDrawing(bool drawing)
{
    if (m_drawing == drawing)
        return;
    m_drawing = drawing;
    Q_EMIT drawingChanged();
}

} // namespace quendra
