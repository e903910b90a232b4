/*
 * Lets clients keep a local copy of an account up to date. The account's writes carry rising
 * change numbers; a client sends the last number it has seen and gets either what changed after it
 * or, when that can't be worked out, the full state. A second route opens an event stream that
 * starts from the account's current number.
 */
#include "account_changes.h"
#include "auth.h"
#include "backend_clock.h"
#include "change_log.h"
#include "database.h"
#include "http_error.h"
#include "reward_repository.h"
#include "router.h"
#include "routes.h"
#include "task_repository.h"
#include "template_repository.h"
#include "user_repository.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

qint64 sinceOf(const Request &request)
{
    const QString text = request.queryValue(u"since"_s);
    bool ok = false;
    const qint64 since = text.toLongLong(&ok);
    // toLongLong accepts a leading plus, so that spelling is refused separately; 0 is valid and
    // asks for the full state.
    if (!ok || since < 0 || text.startsWith(u'+'))
        throw HttpError::badRequest("since must be a change number from 0");
    return since;
}

// TodayStr, when given: the client's local date as YYYYMMDD.
std::optional<int> todayOf(const Request &request)
{
    const QString text = request.queryValue(u"TodayStr"_s);
    // Null means no date was given, which is allowed here; an empty text that is not null fails
    // the length check below.
    if (text.isNull())
        return std::nullopt;
    const QDate date = QDate::fromString(text, u"yyyyMMdd"_s);
    if (text.size() != 8 || !date.isValid())
        throw HttpError::badRequest("TodayStr must be a date as YYYYMMDD");
    return date.year() * 10000 + date.month() * 100 + date.day();
}

void changes(const Request &request, Response &response, Database &db, qint64 userId)
{
    const qint64 since = sinceOf(request);
    const std::optional<int> today = todayOf(request);
    // The position and the rows must come from one state: a seq newer than the rows would make the
    // client skip the changes in between for good.
    Transaction consistent(db, Transaction::Kind::read);
    ChangeLog log(db, userId);
    const auto position = log.position();
    if (!position)
        throw HttpError(401, "Sign in first");
    AccountChanges answer;
    answer.seq = position->seq;
    // From before what is kept, or from a future this database never had (it was reset).
    answer.full = since == 0 || since < position->floor || since > position->seq;
    TaskRepository tasks(db, userId);
    TemplateRepository templates(db, userId);
    RewardRepository rewards(db, userId);
    // With floor 40 and seq 90, since 39 or 91 gives the full state and 40 to 89 the changes. At
    // 90 neither branch runs, and the answer carries just the number and the time.
    if (answer.full) {
        answer.user = UserRepository(db).load(userId);
        // The date narrows the full answer alone; the changes below include completed tasks of any
        // day.
        answer.items = today ? tasks.openAndCompletedSince(*today) : tasks.all();
        answer.todoTemplates = templates.all();
        answer.rewardItems = rewards.items();
        answer.rewardPools = rewards.pools();
    } else if (since < position->seq) {
        // The user has a change number of its own, so the profile is left out when just tasks or
        // other records changed.
        if (position->userSeq > since)
            answer.user = UserRepository(db).load(userId);
        answer.items = tasks.changedAfter(since);
        answer.todoTemplates = templates.changedAfter(since);
        answer.rewardItems = rewards.itemsChangedAfter(since);
        // Pools have no per-pool difference: one changed pool sends the whole list again.
        if (rewards.poolChangedAfter(since))
            answer.rewardPools = rewards.pools();
        // A deleted row can't turn up in the changedAfter queries, so its id has to come from the
        // log.
        ChangeLog::Deletions deleted = log.deletedAfter(since);
        answer.deletedItemIds = std::move(deleted.tasks);
        answer.deletedTemplateIds = std::move(deleted.templates);
        answer.deletedRewardItemIds = std::move(deleted.rewardItems);
    }
    answer.time = backendNow();
    consistent.commit();
    sendJson(response, 200, answer.toJson());
}

// The worker only checks the token and reads where the account stands; the I/O thread holds the
// stream from there.
void events(const Request &request, Response &response, Database &db, qint64 userId)
{
    const auto token = auth::bearerToken(QString::fromLatin1(request.authorization));
    const auto position = ChangeLog(db, userId).position();
    if (!token || !position)
        throw HttpError(401, "Sign in first");
    response.status = 200;
    response.contentType = "text/event-stream";
    // The stream is handed the token's digest rather than the token, along with the number after
    // which changes are news to this client.
    response.eventStream = EventStreamStart { userId, auth::tokenDigest(*token), position->seq };
}

} // namespace

void addSyncRoutes(Router &router)
{
    router.signedIn(Router::Method::get, "/sync/changes", &changes);
    router.signedIn(Router::Method::get, "/sync/events", &events);
}

} // namespace quendra::server
