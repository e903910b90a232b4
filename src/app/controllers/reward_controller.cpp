/*
 * Holds the reward inventory and the reward pool and sends their changes to the backend. Local
 * state follows the answer, not the request, so a failed call leaves the lists as they were. A
 * request may outlast the store, so methods that touch it after the wait check a QPointer first.
 * Failures are quiet except in deductPoints, which throws.
 */
#include "reward_controller.h"

#include "json_writer.h"
#include "net/backend_api.h"
#include "store_registry.h"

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
    m_rewardItems.replaceAll(data.rewardItems);
    // Just the first pool is kept: of two pools the second is ignored, and an empty list clears
    // the pool.
    setRewardPool(data.rewardPools.isEmpty() ? std::nullopt : std::optional<RewardPool>(data.rewardPools.first()));
}

void RewardController::clearAccount()
{
    m_rewardItems.clear();
    setRewardPool(std::nullopt);
}

QCoro::Task<qint64> RewardController::addPoints(qint64 points)
{
    // The body is the bare number, so 25 points are sent as 25 with no object around it.
    auto request = BackendClient::instance().call(api::addPoints, { .body = QByteArray::number(points) });
    const auto result = co_await request;
    co_return result.value.value_or(0);
}

QCoro::Task<qint64> RewardController::deductPoints(qint64 points)
{
    QPointer<RewardController> self(this);
    auto request = BackendClient::instance().call(api::deductPoints, { .body = QByteArray::number(points) });
    const auto result = co_await request;
    // The exception reaches the caller at its co_await; pointsDeducted is not emitted then, and
    // the balance stays.
    if (!result)
        throw *result.error;
    if (self)
        Q_EMIT pointsDeducted(*result);
    co_return *result;
}

QCoro::Task<> RewardController::createRewardItem(QString text)
{
    QPointer<RewardController> self(this);
    JsonWriter w;
    w.beginObject().field(u"name", text).field(u"level", 0).endObject();
    auto request = BackendClient::instance().call(api::createRewardItem, { .body = w.take() });
    // The backend's item is appended rather than one built from the text, since later deletion
    // goes by its id.
    const auto result = co_await request;
    if (result && self)
        m_rewardItems.append(*result);
}

QCoro::Task<> RewardController::deleteRewardItem(qint64 id)
{
    QPointer<RewardController> self(this);
    auto request = BackendClient::instance().call(api::deleteRewardItem, { .id = id });
    // The row goes only once the backend has agreed, so a failed deletion leaves it in the list.
    const auto result = co_await request;
    if (result && self)
        m_rewardItems.removeById(id);
}

QCoro::Task<> RewardController::createOrUpdateRewardPool(QStringList texts)
{
    QPointer<RewardController> self(this);
    JsonWriter w;
    // Texts tea and walk give {"rewards":["tea","walk"]}; the list sent is the whole pool, not an
    // addition to it.
    w.beginObject().key(u"rewards").beginArray();
    for (const QString &text : std::as_const(texts))
        w.value(text);
    w.endArray().endObject();
    auto request = BackendClient::instance().call(api::setRewardPool, { .body = w.take() });
    const auto result = co_await request;
    if (result && self)
        setRewardPool(*result);
}

QCoro::Task<QList<Tip>> RewardController::setTips(QList<Tip> tips)
{
    auto request = BackendClient::instance().call(api::setTips, { .body = tipsToJson(tips) });
    auto result = co_await request;
    co_return result.value.value_or(QList<Tip>());
}

} // namespace quendra
