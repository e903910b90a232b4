/*
 * Answers a signed-in client with its whole working state in one JSON document: user, open and
 * recently completed tasks, templates, rewards and the backend's time. The client's own date
 * decides which completed tasks are included, so it is checked before the database is read.
 */
#include "backend_clock.h"
#include "database.h"
#include "http_error.h"
#include "my_data_response.h"
#include "reward_repository.h"
#include "router.h"
#include "routes.h"
#include "task_repository.h"
#include "template_repository.h"
#include "user_repository.h"

#include <QDate>

namespace quendra::server {

namespace {

// TodayStr: the client's local date as YYYYMMDD.
int todayOf(const Request &request)
{
    const QString text = request.queryValue(QStringLiteral("TodayStr"));
    const QDate date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
    if (text.size() != 8 || !date.isValid())
        throw HttpError::badRequest("TodayStr must be a date as YYYYMMDD");
    // Packs the date so that plain integer order is date order: 5 March 2024 becomes 20240305, the
    // form of the tasks' complete_day column.
    return date.year() * 10000 + date.month() * 100 + date.day();
}

void snapshot(const Request &request, Response &response, Database &db, qint64 userId)
{
    const int today = todayOf(request);
    // One read transaction spans the queries, so the parts of the answer belong together even if
    // another request writes meanwhile.
    Transaction consistent(db, Transaction::Kind::read);
    MyDataResponse data;
    data.user = UserRepository(db).load(userId);
    // The token was accepted but the user's row is gone, so the client has to sign in again.
    if (!data.user)
        throw HttpError(401, "Sign in first");
    data.items = TaskRepository(db, userId).openAndCompletedSince(today);
    data.todoTemplates = TemplateRepository(db, userId).all();
    RewardRepository rewards(db, userId);
    data.rewardItems = rewards.items();
    data.rewardPools = rewards.pools();
    data.time = backendNow();
    consistent.commit();
    sendJson(response, 200, data.toJson());
}

} // namespace

void addSnapshotRoutes(Router &router)
{
    router.signedIn(Router::Method::get, "/FocusItem/getmydataV2", &snapshot);
}

} // namespace quendra::server
