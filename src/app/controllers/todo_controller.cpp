#include "todo_controller.h"

#include "global_config.h"
#include "hardware/sound_service.h"
#include "json_reader.h"
#include "json_writer.h"
#include "log.h"
#include "net/backend_client.h"
#include "notices/neo_snackbar.h"
#include "platform/clock.h"
#include "platform/platform_registry.h"
#include "platform/preferences_service.h"
#include "reward_controller.h"
#include "rewards/celebration_layer.h"
#include "rewards/completion_rewards.h"
#include "rewards/confetti_burst.h"
#include "rewards/point_overlay.h"
#include "settings/app_settings.h"
#include "store_registry.h"
#include "todo_template_controller.h"

#include <QJsonDocument>
#include <QMap>
#include <QPointer>
#include <QQuickItem>

#include <climits>

using namespace Qt::StringLiterals;

namespace quendra {

TodoController::TodoController(QObject *parent)
    : QObject(parent)
    , m_homeMinimalMode(AppSettings::instance().minimalMode())
{
}

TodoController *TodoController::create(QQmlEngine *, QJSEngine *)
{
    return storeForQml<TodoController>();
}

void TodoController::assignFocusTodo(TodoPtr todo)
{
    if (m_focusTodo == todo)
        return;
    m_focusTodo = std::move(todo);
    Q_EMIT focusTodoChanged();
}

void TodoController::setCurrentTabIndex(int index)
{
    if (m_currentTabIndex == index)
        return;
    m_currentTabIndex = index;
    Q_EMIT currentTabIndexChanged();
}

void TodoController::setIsDecomposing(bool decomposing)
{
    if (m_isDecomposing == decomposing)
        return;
    m_isDecomposing = decomposing;
    Q_EMIT isDecomposingChanged();
}

void TodoController::setPoints(qint64 points)
{
    if (m_points == points)
        return;
    m_points = points;
    Q_EMIT pointsChanged();
}

void TodoController::setIsTipVisible(bool visible)
{
    if (m_isTipVisible == visible)
        return;
    m_isTipVisible = visible;
    Q_EMIT isTipVisibleChanged();
}

void TodoController::setCurrentTipIndex(int index)
{
    if (m_currentTipIndex == index)
        return;
    m_currentTipIndex = index;
    Q_EMIT currentTipIndexChanged();
}

void TodoController::setHomeMinimalMode(bool minimal)
{
    AppSettings::instance().setMinimalMode(minimal);
    if (m_homeMinimalMode == minimal)
        return;
    m_homeMinimalMode = minimal;
    Q_EMIT homeMinimalModeChanged();
}

namespace {

using Method = BackendClient::Method;
const auto kCacheKey = u"todo_data"_s;
// The backend's clock runs this far behind the wall clock the user sees.
constexpr qint64 kBackendOffsetSecs = 28800;

PreferencesService *preferences()
{
    return PlatformRegistry::instance().lookup<PreferencesService>(channel::preferences);
}

TodoList readTodos(const BackendClient::Response &response)
{
    return json::listFrom(response.json(), &Todo::fromJson);
}

BackendError missingId()
{
    return BackendError(BackendError::Kind::refused, u"Exception: Todo has no id"_s);
}

} // namespace

QCoro::Task<> TodoController::fetchAllTodos()
{
    const qint64 started = Clock::instance().monotonicMs();
    QPointer<TodoController> self(this);
    try {
        std::optional<MyDataResponse> data = co_await getMyData();
        if (!data) {
            showNeoSnack(u"提示"_s, u"网络连接失败"_s, true);
        } else if (self) {
            co_await _saveToLocalStorage(*data);
            if (self)
                _updateUIWithData(*data);
        }
    } catch (const std::exception &error) {
        logLine(u"Error fetching todos: "_s + describe(error));
    }
    logLine(u"fetchAllTodos took %1ms"_s.arg(Clock::instance().monotonicMs() - started));
}

QCoro::Task<std::optional<MyDataResponse>> TodoController::getMyData()
{
    try {
        const QString path =
            u"/FocusItem/getmydataV2?TodayStr="_s + Clock::instance().now().date().toString(u"yyyyMMdd"_s);
        const auto response = co_await BackendClient::instance().send(Method::get, path);
        if (response.status != 200)
            throw BackendError::refused(u"Failed to load data"_s, response.status);
        co_return MyDataResponse::fromJson(json::asObject(response.json(), u"snapshot"), Clock::instance().now());
    } catch (const std::exception &error) {
        logLine(u"Error fetching data: "_s + describe(error));
        co_return std::nullopt;
    }
}

QCoro::Task<> TodoController::fetchLocal()
{
    std::optional<MyDataResponse> data = co_await _loadFromLocalStorage();
    if (!data)
        co_return;
    logLine(u"fetch local success"_s);
    _updateUIWithData(*data);
    logLine(u"Loaded initial data from local storage"_s);
}

QCoro::Task<bool> TodoController::createTodo(TodoList todos)
{
    std::optional<TodoList> created = co_await createTodoAndReturn(std::move(todos));
    co_return created.has_value();
}

QCoro::Task<std::optional<TodoList>> TodoController::createTodoAndReturn(TodoList todos)
{
    QPointer<TodoController> self(this);
    try {
        const QByteArray body = todosToJson(todos);
        const auto response = co_await BackendClient::instance().send(Method::post, u"/FocusItem/list"_s, body);
        if (response.status != 200)
            throw BackendError::refused(u"Failed to create todo"_s, response.status);
        TodoList created = readTodos(response);
        if (self)
            m_todos.append(created);
        co_return created;
    } catch (const std::exception &error) {
        logLine(u"Error creating todo: "_s + describe(error));
        co_return std::nullopt;
    }
}

QCoro::Task<bool> TodoController::updateTodo(TodoPtr todo, bool isRefresh)
{
    QPointer<TodoController> self(this);
    try {
        // Without an id there is no path to send to; the task was never created.
        if (!todo || !todo->id)
            throw missingId();
        const qint64 id = *todo->id;
        const QByteArray body = todo->toJson();
        const QString path = u"/FocusItem/"_s + QString::number(id);
        const auto response = co_await BackendClient::instance().send(Method::put, path, body);
        if (response.status != 204)
            throw BackendError::refused(u"Failed to update todo"_s, response.status);
        if (self) {
            const int row = m_todos.indexOfId(id);
            if (row >= 0) {
                m_todos.replaceAt(row, todo);
                if (isRefresh)
                    m_todos.notifyChanged();
            }
        }
        co_return true;
    } catch (const std::exception &error) {
        logLine(u"Error updating todo: "_s + describe(error));
        co_return false;
    }
}

QCoro::Task<bool> TodoController::deleteTodo(qint64 id)
{
    QPointer<TodoController> self(this);
    try {
        const QString path = u"/FocusItem/"_s + QString::number(id);
        const auto response = co_await BackendClient::instance().send(Method::del, path);
        if (response.status != 204)
            throw BackendError::refused(u"Failed to delete todo"_s, response.status);
        if (self) {
            m_todos.removeIf([id](const TodoPtr &t) { return t->id == id; });
            if (m_focusTodo && m_focusTodo->id == id)
                assignFocusTodo(nullptr);
        }
        co_return true;
    } catch (const std::exception &error) {
        logLine(u"Error deleting todo: "_s + describe(error));
        co_return false;
    }
}

QCoro::Task<bool> TodoController::updateIndex(QList<QPair<qint64, int>> indices)
{
    try {
        JsonWriter w;
        w.beginObject();
        for (const auto &[id, index] : std::as_const(indices))
            w.field(QString::number(id), index);
        w.endObject();
        const QByteArray body = w.take();
        const auto response = co_await BackendClient::instance().send(Method::put, u"/FocusItem/updateindex"_s, body);
        if (response.status != 204)
            throw BackendError::refused(u"Failed to update indices"_s, response.status);
        co_return true;
    } catch (const std::exception &error) {
        logLine(u"Error updating indices: "_s + describe(error));
        co_return false;
    }
}

QCoro::Task<bool> TodoController::setFocusTodo(qint64 id)
{
    assignFocusTodo(m_todos.findById(id));
    try {
        const QByteArray body = QByteArray::number(id);
        const auto response = co_await BackendClient::instance().send(Method::post, u"/FocusItem/setfocus"_s, body);
        if (response.status != 200)
            throw BackendError::refused(u"Failed to set focus todo"_s, response.status);
        // Stamped on the backend's clock; reaches the backend with the task's next update.
        if (m_focusTodo && !m_focusTodo->startTime)
            m_focusTodo->startTime = Clock::instance().now().addSecs(-kBackendOffsetSecs);
        co_return true;
    } catch (const std::exception &error) {
        logLine(u"Error setting focus todo: "_s + describe(error));
        co_return false;
    }
}

QCoro::Task<TodoList> TodoController::getCompletedTodos()
{
    try {
        const auto response = co_await BackendClient::instance().send(Method::get, u"/FocusItem"_s);
        if (response.status != 200)
            co_return TodoList();
        co_return readTodos(response);
    } catch (const std::exception &error) {
        // The calendar waits for a list; a failed exchange shows as an empty history.
        logLine(u"Error fetching completed todos: "_s + describe(error));
        co_return TodoList();
    }
}

QCoro::Task<bool> TodoController::CompeleteTask(TodoPtr todo)
{
    if (!todo)
        co_return true;
    QPointer<TodoController> self(this);
    setFocusTodo(-1);
    todo->completeTime = Clock::instance().now();
    // Paid even when the update failed; the store has logged that.
    co_await updateTodo(todo);
    if (!self)
        co_return true;
    const int comboCount = _getComboCount();
    const rewards::TaskPay pay = rewards::taskPay(todo->level, comboCount);
    goBackOneStep();
    SmallReward reward;
    reward.min = int(pay.min);
    reward.max = int(pay.max);
    reward.comboCount = comboCount;
    reward.isTaskCompletion = true;
    smallReward(reward);
    co_return true;
}

QCoro::Task<> TodoController::smallReward(SmallReward reward)
{
    QPointer<TodoController> self(this);
    const qint64 span = qint64(reward.max) - reward.min;
    const qint64 points =
        reward.min + (span > 0 ? Random::instance().nextInt(int(std::min<qint64>(span + 1, INT_MAX))) : 0);
    qint64 total = 0;
    if (auto *store = StoreRegistry::instance().find<RewardController>())
        total = co_await store->addPoints(points);
    if (!self)
        co_return;
    const qint64 fromPoints = m_points;
    // 0 is the reward store's failure answer: the total stays as it is.
    if (total != 0)
        setPoints(total);
    if (reward.isShowPointAnimation)
        ShowPointAnimation(fromPoints, fromPoints + points, reward.comboCount);
    if (AppSettings::instance().confettiEnabled()) {
        QQuickItem *context = focusedScreenElement();
        if (!context) {
            logLine(u"Warning: Context not found for confetti"_s);
        } else if (context->window()) {
            SoundService::playConfettiBoom();
            ConfettiOptions burst;
            burst.angle = 100 + 10 * Random::instance().nextDouble();
            burst.spread = 100 + 50 * Random::instance().nextDouble();
            burst.particleCount = int(100 + 200 * Random::instance().nextDouble());
            burst.startVelocity = 45;
            burst.decay = 0.9;
            burst.gravity = 1;
            burst.drift = 0;
            burst.flat = false;
            burst.scalar = 1;
            burst.origin = QPointF(0.5, 0.6);
            burst.ticks = reward.tick;
            burst.colors = ConfettiOptions::celebrationColors();
            ConfettiBurst::launch(context, burst);
        }
    }
    if (reward.isTaskCompletion)
        SoundService::playTaskCompleteSound();
    else
        SoundService::playSubtaskCompleteSound();
}

int TodoController::_getComboCount() const
{
    return rewards::comboCount(m_todos.items());
}

QList<QPair<QDate, TodoList>> TodoController::groupTodosByDate(const TodoList &todos)
{
    QMap<QDate, TodoList> groups;
    for (const TodoPtr &todo : todos) {
        if (!todo->completeTime)
            continue;
        if (todo->completeTime->isUtc())
            todo->completeTime = todo->completeTime->toLocal();
        groups[todo->completeTime->date()].append(todo);
    }
    QList<QPair<QDate, TodoList>> out;
    out.reserve(groups.size());
    for (auto it = groups.end(); it != groups.begin();) {
        --it;
        out.append({it.key(), it.value()});
    }
    return out;
}

void TodoController::_updateUIWithData(const MyDataResponse &data)
{
    auto &stores = StoreRegistry::instance();
    m_todos.replaceAll(data.items);
    GlobalConfig::instance().setCurrentUser(data.user);
    setPoints(data.user ? data.user->points : 0);
    if (auto *templates = stores.find<TodoTemplateController>())
        templates->templatesModel()->replaceAll(data.todoTemplates);
    if (auto *rewards = stores.find<RewardController>()) {
        rewards->rewardItemsModel()->replaceAll(data.rewardItems);
        rewards->setRewardPool(data.rewardPools.isEmpty() ? std::nullopt
                                                          : std::optional<RewardPool>(data.rewardPools.first()));
    }
    if (data.user) {
        const TodoPtr focus = m_todos.findById(data.user->focusItemId);
        assignFocusTodo(focus && !focus->isCompleted() ? focus : nullptr);
    }
    setTips(data.user ? data.user->tips : QList<Tip>());
    setIsTipVisible(true);
}

QCoro::Task<> TodoController::_saveToLocalStorage(const MyDataResponse &data)
{
    PreferencesService *prefs = preferences();
    if (!prefs)
        co_return;
    const QString text = QString::fromUtf8(data.toJson());
    const bool saved = co_await prefs->setValue(kCacheKey, text);
    if (saved)
        logLine(u"Saved data to local storage"_s);
    else
        logLine(u"Error saving to local storage: the preference store refused the write"_s);
}

QCoro::Task<std::optional<MyDataResponse>> TodoController::_loadFromLocalStorage()
{
    PreferencesService *prefs = preferences();
    if (!prefs)
        co_return std::nullopt;
    const std::optional<QString> text = prefs->getString(kCacheKey);
    if (!text || text->isEmpty())
        co_return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        logLine(u"Error loading from local storage: "_s
                + (error.error != QJsonParseError::NoError ? error.errorString() : u"not a JSON object"_s));
        co_return std::nullopt;
    }
    co_return MyDataResponse::fromJson(doc.object(), Clock::instance().now());
}

} // namespace quendra
