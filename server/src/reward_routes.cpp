#include "database.h"
#include "http_error.h"
#include "json_body.h"
#include "json_reader.h"
#include "json_writer.h"
#include "record_limits.h"
#include "reward_repository.h"
#include "router.h"
#include "routes.h"
#include "user_repository.h"

namespace quendra::server {

namespace {

// Points travel in hundredths as bare JSON integers; a negative amount would turn an addition
// into an unchecked deduction.
qint64 amountOf(const Request &request)
{
    const qint64 amount = body::integer(request);
    if (amount < 0 || amount > UserRepository::kMaxPoints)
        throw HttpError::badRequest("Points must be a whole number from 0");
    return amount;
}

QByteArray bareInteger(qint64 value)
{
    return QByteArray::number(value);
}

void addPoints(const Request &request, Response &response, Database &db, qint64 userId)
{
    const auto balance = UserRepository(db).addPoints(userId, amountOf(request));
    if (!balance)
        throw HttpError::badRequest("The balance would grow too large");
    sendJson(response, 200, bareInteger(*balance));
}

void deductPoints(const Request &request, Response &response, Database &db, qint64 userId)
{
    const auto balance = UserRepository(db).deductPoints(userId, amountOf(request));
    if (!balance)
        throw HttpError::badRequest("Insufficient points");
    sendJson(response, 200, bareInteger(*balance));
}

void createItem(const Request &request, Response &response, Database &db, qint64 userId)
{
    const RewardItem sent = RewardItem::fromJson(body::object(request));
    if (!sent.name)
        throw HttpError::badRequest("A reward needs a name");
    limits::checkRewardName(*sent.name);
    const auto item = RewardRepository(db, userId).createItem(*sent.name, sent.level, limits::kRewardItemsPerUser);
    if (!item)
        throw HttpError(409, "An account holds at most 10000 rewards");
    sendJson(response, 201, item->toJson());
}

void deleteItem(const Request &request, Response &response, Database &db, qint64 userId)
{
    if (!RewardRepository(db, userId).removeItem(pathId(request)))
        throw HttpError::notFound();
    sendNoContent(response);
}

void savePool(const Request &request, Response &response, Database &db, qint64 userId)
{
    const RewardPool sent = RewardPool::fromJson(body::object(request));
    limits::checkPool(sent.rewards);
    sendJson(response, 200, RewardRepository(db, userId).savePool(sent.rewards).toJson());
}

} // namespace

void addRewardRoutes(Router &router)
{
    using M = Router::Method;
    router.signedIn(M::post, "/Reward/points", &addPoints);
    router.signedIn(M::post, "/Reward/points/deduct", &deductPoints);
    router.signedIn(M::post, "/Reward/pool", &savePool);
    router.signedIn(M::post, "/Reward", &createItem);
    router.signedIn(M::del, "/Reward/{id}", &deleteItem);
}

} // namespace quendra::server
