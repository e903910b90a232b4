#include "reward_controller.h"

#include "json_reader.h"
#include "json_writer.h"
#include "log.h"
#include "net/backend_client.h"
#include "store_registry.h"
#include "todo_controller.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

using Method = BackendClient::Method;

QByteArray integerBody(qint64 value)
{
    return QByteArray::number(value);
}

} // namespace

RewardController::RewardController(QObject *parent)
    : QObject(parent)
{
}

RewardController *RewardController::create(QQmlEngine *, QJSEngine *)
{
    return storeForQml<RewardController>();
}

void RewardController::setRewardPool(std::optional<RewardPool> pool)
{
    m_rewardPool = std::move(pool);
    Q_EMIT rewardPoolChanged();
}

QCoro::Task<qint64> RewardController::addPoints(qint64 points)
{
    try {
        const QByteArray body = integerBody(points);
        const auto response = co_await BackendClient::instance().send(Method::post, u"/Reward/points"_s, body);
        if (response.status != 200)
            throw BackendError::refused(u"Failed to add points"_s, response.status);
        co_return response.integer();
    } catch (const std::exception &error) {
        logLine(u"Error adding points: "_s + describe(error));
        co_return 0;
    }
}

QCoro::Task<qint64> RewardController::deductPoints(qint64 points)
{
    try {
        const QByteArray body = integerBody(points);
        const auto response =
            co_await BackendClient::instance().send(Method::post, u"/Reward/points/deduct"_s, body);
        if (response.status == 400)
            throw BackendError::refused(u"Insufficient points"_s, 400);
        if (response.status != 200)
            throw BackendError::refused(u"Failed to deduct points"_s, response.status);
        const qint64 balance = response.integer();
        if (auto *todos = StoreRegistry::instance().find<TodoController>())
            todos->setPoints(balance);
        co_return balance;
    } catch (const std::exception &error) {
        logLine(u"Error deducting points: "_s + describe(error));
        throw;
    }
}

QCoro::Task<> RewardController::createRewardItem(QString text)
{
    try {
        JsonWriter w;
        w.beginObject().field(u"name", text).field(u"level", 0).endObject();
        const QByteArray body = w.take();
        const auto response = co_await BackendClient::instance().send(Method::post, u"/Reward"_s, body);
        if (response.status != 201)
            throw BackendError::refused(u"Failed to create reward item"_s, response.status);
        m_rewardItems.append(RewardItem::fromJson(json::asObject(response.json(), u"reward item")));
    } catch (const std::exception &error) {
        logLine(u"Error creating reward item: "_s + describe(error));
    }
}

QCoro::Task<> RewardController::deleteRewardItem(qint64 id)
{
    try {
        const QString path = u"/Reward/"_s + QString::number(id);
        const auto response = co_await BackendClient::instance().send(Method::del, path);
        if (response.status != 204)
            throw BackendError::refused(u"Failed to delete reward item"_s, response.status);
        m_rewardItems.removeById(id);
    } catch (const std::exception &error) {
        logLine(u"Error deleting reward item: "_s + describe(error));
    }
}

QCoro::Task<> RewardController::createOrUpdateRewardPool(QStringList texts)
{
    try {
        JsonWriter w;
        w.beginObject().key(u"rewards").beginArray();
        for (const QString &text : std::as_const(texts))
            w.value(text);
        w.endArray().endObject();
        const QByteArray body = w.take();
        const auto response = co_await BackendClient::instance().send(Method::post, u"/Reward/pool"_s, body);
        if (response.status != 200)
            throw BackendError::refused(u"Failed to create or update reward pool"_s, response.status);
        setRewardPool(RewardPool::fromJson(json::asObject(response.json(), u"reward pool")));
    } catch (const std::exception &error) {
        logLine(u"Error creating or updating reward pool: "_s + describe(error));
    }
}

QCoro::Task<QList<Tip>> RewardController::setTips(QList<Tip> tips)
{
    try {
        const QByteArray body = tipsToJson(tips);
        const auto response = co_await BackendClient::instance().send(Method::post, u"/api/Tip"_s, body);
        if (response.status != 200)
            throw BackendError::refused(u"Failed to set tips"_s, response.status);
        co_return json::listFrom(response.json(), &Tip::fromJson);
    } catch (const std::exception &error) {
        logLine(u"Error setting tips: "_s + describe(error));
        co_return QList<Tip>();
    }
}

} // namespace quendra
