/*
 * Moves the account's snapshot between the backend, the local cache and the stores. A fresh
 * snapshot is fetched, saved and then applied; the cached one is read, checked against the account
 * name and applied by the same apply(). Since sign-out can happen during a wait, the session noted
 * before the request is compared again before the data is used. Failures end in a log line or a
 * notice and leave the stores as they are.
 */
#include "snapshot_sync.h"

#include "auth_controller.h"
#include "global_config.h"
#include "json_reader.h"
#include "log.h"
#include "net/backend_api.h"
#include "notices/neo_snackbar.h"
#include "platform/clock.h"
#include "platform/platform_registry.h"
#include "platform/preferences_service.h"
#include "reward_controller.h"
#include "todo_controller.h"
#include "todo_template_controller.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// The same key is spelled out in auth_controller.cpp for sign-out; change both together.
const auto kCacheKey = u"todo_data"_s;

PreferencesService *preferences()
{
    return PlatformRegistry::instance().lookup<PreferencesService>(channel::preferences);
}

} // namespace

SnapshotSync::SnapshotSync(AuthController *auth, TodoController *todos, RewardController *rewards,
    TodoTemplateController *templates, QObject *parent)
    : QObject(parent)
    , m_auth(auth)
    , m_todos(todos)
    , m_rewards(rewards)
    , m_templates(templates)
{ }

QCoro::Task<> SnapshotSync::fetchAllTodos()
{
    const qint64 started = Clock::instance().monotonicMs();
    QPointer<SnapshotSync> self(this);
    auto &client = BackendClient::instance();
    // Must be read before the request goes out: read after the wait, it would be the new session
    // and the check below would always pass.
    const quint64 session = client.session();
    try {
        std::optional<MyDataResponse> data = co_await getMyData();
        if (!client.isCurrent(session)) {
            // Sent for an account that is gone: nothing of it may reach the cache or a store.
        } else if (!data) {
            showNeoSnack(u"提示"_s, u"网络连接失败"_s, true);
        } else if (self) {
            // Saving suspends, and the account may sign out or this object go away meanwhile,
            // hence the second check before apply().
            co_await _saveToLocalStorage(*data);
            if (self && client.isCurrent(session))
                apply(*data);
        }
    } catch (const std::exception &error) {
        // Nothing is rethrown, so callers awaiting this cannot tell a failed fetch from a good
        // one.
        logLine(u"Error fetching todos: "_s + QString::fromUtf8(error.what()));
    }
    logLine(u"fetchAllTodos took %1ms"_s.arg(Clock::instance().monotonicMs() - started));
}

QCoro::Task<std::optional<MyDataResponse>> SnapshotSync::getMyData()
{
    // The local day in eight digits without separators, month and day padded: 5 March ends in
    // 0305.
    const QString today = Clock::instance().now().date().toString(u"yyyyMMdd"_s);
    auto request = BackendClient::instance().call(api::getMyData, { .query = u"TodayStr="_s + today });
    auto result = co_await request;
    co_return std::move(result.value);
}

QCoro::Task<> SnapshotSync::fetchLocal()
{
    QPointer<SnapshotSync> self(this);
    std::optional<MyDataResponse> data = co_await _loadFromLocalStorage();
    if (!data || !self)
        co_return;
    const QString account = m_auth ? m_auth->accountName() : QString();
    // An empty account name skips the comparison and the cache is taken as it is. With a name
    // known, a cache without a user is discarded just like one with another name.
    if (!account.isEmpty() && (!data->user || data->user->name != account)) {
        logLine(u"Discarded the local data of another account"_s);
        clearCache();
        co_return;
    }
    logLine(u"fetch local success"_s);
    apply(*data);
    logLine(u"Loaded initial data from local storage"_s);
}

void SnapshotSync::apply(const MyDataResponse &data)
{
    // The stores are held by QPointer, so one that is already destroyed is skipped and the others
    // still get their part.
    if (m_todos)
        m_todos->applySnapshot(data);
    GlobalConfig::instance().setCurrentUser(data.user);
    if (m_templates)
        m_templates->applySnapshot(data);
    if (m_rewards)
        m_rewards->applySnapshot(data);
}

bool SnapshotSync::hasCachedAccount()
{
    PreferencesService *prefs = preferences();
    // The text is not parsed here, so a damaged cache still counts as an account; fetchLocal finds
    // that out later.
    const std::optional<QString> text = prefs ? prefs->getString(kCacheKey) : std::nullopt;
    return text && !text->isEmpty();
}

void SnapshotSync::clearCache()
{
    if (PreferencesService *prefs = preferences())
        prefs->remove(kCacheKey);
}

QCoro::Task<> SnapshotSync::_saveToLocalStorage(const MyDataResponse &data)
{
    PreferencesService *prefs = preferences();
    if (!prefs)
        co_return;
    // Turned into text before the first suspension, so data is not read again once the write is
    // pending.
    const QString text = QString::fromUtf8(data.toJson());
    const bool saved = co_await prefs->setValue(kCacheKey, text);
    // A refused write is only logged; fetchAllTodos still applies the snapshot.
    if (saved)
        logLine(u"Saved data to local storage"_s);
    else
        logLine(u"Error saving to local storage: the preference store refused the write"_s);
}

QCoro::Task<std::optional<MyDataResponse>> SnapshotSync::_loadFromLocalStorage()
{
    PreferencesService *prefs = preferences();
    if (!prefs)
        co_return std::nullopt;
    const std::optional<QString> text = prefs->getString(kCacheKey);
    // Having no cache is normal, as after a sign-out, and is not logged.
    if (!text || text->isEmpty())
        co_return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    // Two cases are told apart in the log: text that is not JSON, and valid JSON of another shape,
    // such as [1].
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        logLine(u"Error loading from local storage: "_s
            + (error.error != QJsonParseError::NoError ? error.errorString() : u"not a JSON object"_s));
        co_return std::nullopt;
    }
    try {
        co_return MyDataResponse::read(doc.object());
    } catch (const JsonFormatError &readError) {
        // A cache of the wrong form is no cache: the fresh snapshot replaces it.
        logLine(u"Error loading from local storage: "_s + readError.message());
        co_return std::nullopt;
    }
}

} // namespace quendra
