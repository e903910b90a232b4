/*
 * Turns the bodies of backend answers into typed values. The endpoint table points at these
 * functions, and BackendClient::call runs one only after the status was accepted. A decoder
 * reports a bad body by throwing, which call() turns into a failed result.
 */
#include "backend_api.h"

#include "json_reader.h"
#include "platform/clock.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quendra::api {

QString decodeToken(const BackendClient::Response &response)
{
    return json::reqString(json::asObject(response.json(), u"login response"), "token"_L1);
}

User decodeUser(const BackendClient::Response &response)
{
    return User::fromJson(json::asObject(response.json(), u"user"));
}

MyDataResponse decodeSnapshot(const BackendClient::Response &response)
{
    return MyDataResponse::read(json::asObject(response.json(), u"snapshot"));
}

AccountChanges decodeChanges(const BackendClient::Response &response)
{
    return AccountChanges::read(json::asObject(response.json(), u"changes"));
}

TodoList decodeTodos(const BackendClient::Response &response)
{
    return json::listFrom(response.json(), &Todo::fromJson);
}

qint64 decodeBalance(const BackendClient::Response &response)
{
    // The body is a bare number, not an object: "120" with a trailing newline gives 120, while
    // "12.5" throws.
    return response.integer();
}

RewardItem decodeRewardItem(const BackendClient::Response &response)
{
    return RewardItem::fromJson(json::asObject(response.json(), u"reward item"));
}

RewardPool decodeRewardPool(const BackendClient::Response &response)
{
    return RewardPool::fromJson(json::asObject(response.json(), u"reward pool"));
}

QList<Tip> decodeTips(const BackendClient::Response &response)
{
    return json::listFrom(response.json(), &Tip::fromJson);
}

QList<TodoTemplate> decodeTemplates(const BackendClient::Response &response)
{
    QList<TodoTemplate> list = json::listFrom(response.json(), &TodoTemplate::fromJson);
    // Views show list order, so sorting happens here; templates that compare equal stay in the
    // order the backend sent.
    std::stable_sort(list.begin(), list.end(), &TodoTemplate::indexLess);
    return list;
}

Done decodeNothing(const BackendClient::Response &)
{
    // The body is not parsed, because an empty one, as with status 204, would make json() throw.
    return {};
}

} // namespace quendra::api
