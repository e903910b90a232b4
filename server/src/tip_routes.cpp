/*
 * Replaces the signed-in user's whole tip list from a JSON array, then reads the account back and
 * answers with the tips it now holds.
 */
#include "database.h"
#include "http_error.h"
#include "json_body.h"
#include "json_reader.h"
#include "record_limits.h"
#include "router.h"
#include "routes.h"
#include "user_repository.h"

namespace quendra::server {

namespace {

// The whole list is replaced; the answer is what is stored now.
void setTips(const Request &request, Response &response, Database &db, qint64 userId)
{
    const QJsonArray sent = body::array(request);
    // The count is checked before any element is parsed, so an oversized list costs no conversion.
    if (sent.size() > limits::kTipsPerUser)
        throw HttpError(413, "An account holds at most 1000 tips");
    const QList<Tip> tips = json::listFrom(sent, &Tip::fromJson);
    limits::check(tips);
    UserRepository users(db);
    users.setTips(userId, tips);
    // setTips returns nothing, so an account that has no row shows up only here, as an empty load.
    const auto user = users.load(userId);
    if (!user)
        throw HttpError(401, "Sign in first");
    sendJson(response, 200, tipsToJson(user->tips));
}

} // namespace

void addTipRoutes(Router &router)
{
    router.signedIn(Router::Method::post, "/api/Tip", &setTips);
}

} // namespace quendra::server
