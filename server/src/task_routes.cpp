/*
 * Serves the task requests of signed-in users: list completed tasks, create in bulk, replace,
 * delete, reorder and choose the task in focus. Handlers check the request first and then leave
 * ownership to a TaskRepository bound to the user, so a task of someone else is answered like one
 * that does not exist. What the repository reports as false or nothing becomes an HTTP error here.
 */
#include "backend_clock.h"
#include "database.h"
#include "http_error.h"
#include "json_body.h"
#include "json_reader.h"
#include "record_limits.h"
#include "router.h"
#include "routes.h"
#include "task_repository.h"
#include "user_repository.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

// Stands for no task: setFocus accepts it without a lookup and saves it in place of an id.
constexpr qint64 kNoFocus = -1;

void completedTasks(const Request &, Response &response, Database &db, qint64 userId)
{
    sendJson(response, 200, todosToJson(TaskRepository(db, userId).completed()));
}

void createTasks(const Request &request, Response &response, Database &db, qint64 userId)
{
    const QJsonArray sent = body::array(request);
    // Counted before the entries are parsed, so an oversized request costs no further work.
    if (sent.size() > limits::kTasksPerRequest)
        throw HttpError(413, "At most 1000 tasks per request");
    const TodoList todos = json::listFrom(sent, &Todo::fromJson);
    // A task is created on the backend's clock, whatever the client sent: the app shows
    // creation times with the backend's fixed shift.
    const DateTime now = backendNow();
    // The whole batch is checked and completed before the repository is called, so nothing has
    // been stored if one task is refused.
    for (const TodoPtr &todo : todos) {
        limits::check(*todo);
        todo->createTime = now;
        // Templates and the coach send no status; the app's one-tap start offers only status 0.
        if (!todo->status)
            todo->status = 0;
    }
    const auto created = TaskRepository(db, userId).create(todos, limits::kTasksPerUser);
    // Nothing from the repository means the batch would have passed the account's limit, and none
    // of it was stored.
    if (!created)
        throw HttpError(409, "An account holds at most 100000 tasks");
    sendJson(response, 200, todosToJson(*created));
}

void updateTask(const Request &request, Response &response, Database &db, qint64 userId)
{
    const qint64 id = pathId(request);
    const TodoPtr todo = Todo::fromJson(body::object(request));
    limits::check(*todo);
    // The path decides which task is replaced. A body without an id is fine, but id 9 sent to
    // /FocusItem/17 is refused rather than silently written to 17.
    if (todo->id && *todo->id != id)
        throw HttpError::badRequest("The body's id differs from the path's");
    if (!TaskRepository(db, userId).update(id, *todo))
        throw HttpError::notFound();
    sendNoContent(response);
}

void deleteTask(const Request &request, Response &response, Database &db, qint64 userId)
{
    if (!TaskRepository(db, userId).remove(pathId(request)))
        throw HttpError::notFound();
    sendNoContent(response);
}

// {"17": 2, "9": 1}: task ids in decimal text to their new index.
void updateIndices(const Request &request, Response &response, Database &db, qint64 userId)
{
    const QJsonObject object = body::object(request);
    QList<QPair<qint64, int>> indices;
    indices.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        bool ok = false;
        const qint64 id = it.key().toLongLong(&ok);
        // Text that is not a number, such as "abc", clears ok; "0" and "-3" parse but can't be
        // task ids.
        if (!ok || id <= 0)
            throw HttpError::badRequest("Keys must be task ids");
        const qint64 index = json::toInt(it.value(), it.key());
        // Checked while still 64 bits wide, because the cast below would turn 2147483648 into a
        // negative index.
        if (index < std::numeric_limits<int>::min() || index > std::numeric_limits<int>::max())
            throw HttpError::badRequest("Index out of range");
        indices.append({ id, int(index) });
    }
    // One unknown id fails the whole request and leaves the old order in place; an empty object
    // succeeds.
    if (!TaskRepository(db, userId).setIndices(indices))
        throw HttpError::notFound();
    sendNoContent(response);
}

void setFocus(const Request &request, Response &response, Database &db, qint64 userId)
{
    const qint64 taskId = body::integer(request);
    // The lookup is limited to the user's own tasks, so the focus can't be put on another
    // account's task.
    if (taskId != kNoFocus && !TaskRepository(db, userId).exists(taskId))
        throw HttpError::notFound();
    UserRepository users(db);
    users.setFocus(userId, taskId, backendNow());
    // Loaded again after the write, so the client receives the user as saved; no user means the
    // account is gone.
    const auto user = users.load(userId);
    if (!user)
        throw HttpError(401, "Sign in first");
    sendJson(response, 200, user->toJson());
}

} // namespace

void addTaskRoutes(Router &router)
{
    using M = Router::Method;
    router.signedIn(M::get, "/FocusItem", &completedTasks);
    router.signedIn(M::post, "/FocusItem/list", &createTasks);
    // The fixed path is registered ahead of the {id} pattern for the same method, whose shape it
    // shares.
    router.signedIn(M::put, "/FocusItem/updateindex", &updateIndices);
    router.signedIn(M::post, "/FocusItem/setfocus", &setFocus);
    router.signedIn(M::put, "/FocusItem/{id}", &updateTask);
    router.signedIn(M::del, "/FocusItem/{id}", &deleteTask);
}

} // namespace quendra::server
