#pragma once

#include "controllers/reward_controller.h"
#include "features/tasks/todo_store_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The draw panel's logic: the balance line, the prices of a single and a ten-fold draw, and
/// the draws themselves (GachaHandler). Needs both the task store (the balance) and the
/// reward store (the pool, the payment, the won items).
class GachaPanelState : public quendra::TodoStoreState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendra::RewardController *rewardStore READ rewardStore WRITE setRewardStore NOTIFY rewardStoreChanged)
    /// "当前 12 pts": the balance in whole displayed points.
    Q_PROPERTY(QString pointsText READ pointsText NOTIFY pointsTextChanged)
    /// The price of one draw in displayed points (the preference).
    Q_PROPERTY(int lotteryPoints READ lotteryPoints NOTIFY lotteryPointsChanged)
    Q_PROPERTY(QString singleCostText READ singleCostText NOTIFY lotteryPointsChanged)
    Q_PROPERTY(QString tenCostText READ tenCostText NOTIFY lotteryPointsChanged)
    /// A draw is under way (being paid for or being revealed); further taps wait for it.
    Q_PROPERTY(bool drawing READ drawing NOTIFY drawingChanged)

public:
    explicit GachaPanelState(QObject *parent = nullptr);

    RewardController *rewardStore() const { return m_rewardStore; }
    void setRewardStore(RewardController *store);
    QString pointsText() const { return m_pointsText; }
    int lotteryPoints() const;
    QString singleCostText() const;
    QString tenCostText() const;
    bool drawing() const { return m_drawing; }

    /// "单抽".
    Q_INVOKABLE void drawSingle() { draw(false); }
    /// "十连抽".
    Q_INVOKABLE void drawTen() { draw(true); }

    /// "-50 pts"
    static QString costText(qint64 cost);
    /// Hundredths as whole displayed points, halves away from zero.
    static qint64 wholePoints(qint64 hundredths);

Q_SIGNALS:
    void rewardStoreChanged();
    void pointsTextChanged();
    void lotteryPointsChanged();
    void drawingChanged();

protected:
    void attachStore(TodoController *store) override;

private:
    QCoro::Task<> draw(bool isTen);
    void updatePoints();
    void setDrawing(bool drawing);

    QPointer<RewardController> m_rewardStore;
    QString m_pointsText;
    bool m_drawing = false;
};

} // namespace quendra
