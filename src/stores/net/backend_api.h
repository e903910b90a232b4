#pragma once

#include "account_changes.h"
#include "backend_client.h"
#include "my_data_response.h"
#include "reward_item.h"
#include "reward_pool.h"
#include "tip.h"
#include "todo.h"
#include "todo_template.h"
#include "user.h"

#include <QList>
#include <QString>

/// Every request the app makes to the backend, one entry each: where it goes, the one status that
/// counts as success, the message of a refusal, the prefix of its log line and how its answer is
/// read. Stores call them through BackendClient::call.
namespace quendra::api {

using Method = HttpMethod;

/// An answer without a body worth reading.
struct Done
{
};

// Decoders of the answers' bodies.
QString decodeToken(const BackendClient::Response &response);
User decodeUser(const BackendClient::Response &response);
MyDataResponse decodeSnapshot(const BackendClient::Response &response);
AccountChanges decodeChanges(const BackendClient::Response &response);
TodoList decodeTodos(const BackendClient::Response &response);
qint64 decodeBalance(const BackendClient::Response &response);
RewardItem decodeRewardItem(const BackendClient::Response &response);
RewardPool decodeRewardPool(const BackendClient::Response &response);
QList<Tip> decodeTips(const BackendClient::Response &response);
QList<TodoTemplate> decodeTemplates(const BackendClient::Response &response);
Done decodeNothing(const BackendClient::Response &response);

// Sign-in store. Their failures are the screens' to tell, so they log nothing.
inline const Endpoint<QString> login { { Method::post, u"/login", 200, {}, {}, false }, &decodeToken };
inline const Endpoint<Done> registerUser { { Method::post, u"/Login/register", 200, {}, {}, false }, &decodeNothing };
/// Revokes the token on the backend; the local sign-out does not wait for it.
inline const Endpoint<Done> logout { { Method::post, u"/logout", 204, u"Failed to sign out", u"Error signing out: " },
    &decodeNothing };
inline const Endpoint<User> updateUserDescription { { Method::post, u"/Login/updateuserdescription", 200 },
    &decodeUser };

// Task store.
inline const Endpoint<MyDataResponse> getMyData {
    { Method::get, u"/FocusItem/getmydataV2", 200, u"Failed to load data", u"Error fetching data: " }, &decodeSnapshot
};
/// A refused history is an empty one, without a log line.
inline const Endpoint<TodoList> getCompletedTodos {
    { Method::get, u"/FocusItem", 200, {}, u"Error fetching completed todos: " }, &decodeTodos
};
inline const Endpoint<TodoList> createTodos {
    { Method::post, u"/FocusItem/list", 200, u"Failed to create todo", u"Error creating todo: " }, &decodeTodos
};
inline const Endpoint<Done> updateTodo {
    { Method::put, u"/FocusItem/{id}", 204, u"Failed to update todo", u"Error updating todo: " }, &decodeNothing
};
inline const Endpoint<Done> deleteTodo {
    { Method::del, u"/FocusItem/{id}", 204, u"Failed to delete todo", u"Error deleting todo: " }, &decodeNothing
};
inline const Endpoint<Done> updateIndex { { Method::put, u"/FocusItem/updateindex", 204, u"Failed to update indices",
                                              u"Error updating indices: " },
    &decodeNothing };
inline const Endpoint<Done> setFocus { { Method::post, u"/FocusItem/setfocus", 200, u"Failed to set focus todo",
                                           u"Error setting focus todo: " },
    &decodeNothing };

// The change feed. A backend without it answers 404, which is not logged: the app then keeps to
// snapshots.
inline const Endpoint<AccountChanges> getChanges {
    { Method::get, u"/sync/changes", 200, {}, u"Error fetching changes: " }, &decodeChanges
};
/// Kept open: read as it arrives, not through call().
inline const EndpointInfo syncEvents { Method::get, u"/sync/events", 200 };

// Reward and tip store.
inline const Endpoint<qint64> addPoints {
    { Method::post, u"/Reward/points", 200, u"Failed to add points", u"Error adding points: " }, &decodeBalance
};
inline const Endpoint<qint64> deductPoints { { Method::post, u"/Reward/points/deduct", 200, u"Failed to deduct points",
                                                 u"Error deducting points: ", true, 400, u"Insufficient points" },
    &decodeBalance };
inline const Endpoint<RewardItem> createRewardItem { { Method::post, u"/Reward", 201, u"Failed to create reward item",
                                                         u"Error creating reward item: " },
    &decodeRewardItem };
inline const Endpoint<Done> deleteRewardItem { { Method::del, u"/Reward/{id}", 204, u"Failed to delete reward item",
                                                   u"Error deleting reward item: " },
    &decodeNothing };
inline const Endpoint<RewardPool> setRewardPool { { Method::post, u"/Reward/pool", 200,
                                                      u"Failed to create or update reward pool",
                                                      u"Error creating or updating reward pool: " },
    &decodeRewardPool };
inline const Endpoint<QList<Tip>> setTips {
    { Method::post, u"/api/Tip", 200, u"Failed to set tips", u"Error setting tips: " }, &decodeTips
};

// Template store: a refusal changes nothing and is not logged.
inline const Endpoint<QList<TodoTemplate>> loadTemplates {
    { Method::get, u"/api/Template", 200, {}, u"Error loading templates: " }, &decodeTemplates
};
inline const Endpoint<Done> addTemplate { { Method::post, u"/api/Template", 201, {}, u"Error adding template: " },
    &decodeNothing };
inline const Endpoint<Done> updateTemplate {
    { Method::put, u"/api/Template/{id}", 204, {}, u"Error updating template: " }, &decodeNothing
};
inline const Endpoint<Done> deleteTemplate {
    { Method::del, u"/api/Template/{id}", 204, {}, u"Error deleting template: " }, &decodeNothing
};
/// Any answer will do: the list was reordered locally before.
inline const Endpoint<Done> reorderTemplates {
    { Method::put, u"/api/Template/reorder", 0, {}, u"Error reordering templates: " }, &decodeNothing
};

} // namespace quendra::api
