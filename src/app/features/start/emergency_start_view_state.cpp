/*
 * Takes the user from a choice of tasks to focus mode in one pass: prepare, draw, choose or
 * create, break down if needed, launch. Drawn and typed tasks meet in _startTaskFlow(), and both
 * end in _launch(), which acts at most once. The steps in between wait on coroutines, during which
 * the screen may be left or destroyed; hence the guarded pointers and the closed() checks after a
 * wait. A chosen task and a left page are never reset, so an instance serves a single visit.
 */
#include "emergency_start_view_state.h"

#include "ai/decomposition_runner.h"
#include "ai/todo_ai.h"
#include "controllers/todo_controller.h"
#include "features/tasks/todo_common.h"
#include "hardware/haptic_feedback.h"
#include "hardware/vibration_service.h"
#include "navigation/navigator.h"
#include "notices/neo_snackbar.h"
#include "platform/clock.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

constexpr int kMaxOptions = 3;
constexpr int kLaunchVibrationMs = 500;
/// #E28C8C, the colour of a task typed here.
const QString kNewTaskColorText = u"4293037196"_s;
// Both fallback colours carry full alpha in the top byte, since they are read as ARGB.
constexpr QRgb kNoColorDot = 0xFF6C7A89;
constexpr QRgb kUnreadableColorDot = 0xFF4F8FD6;

} // namespace

EmergencyStartViewState::EmergencyStartViewState(QObject *parent)
    : TodoStoreState(parent)
    , m_title(u"初始化中..."_s)
{
    connect(&Navigator::instance(), &Navigator::pageLeft, this, [this](QQuickItem *page) {
        // The null test matters: before a page is set m_page is null too, and a null page would
        // otherwise pass for this screen's own.
        if (page && page == m_page)
            m_pageLeft = true;
    });
}

void EmergencyStartViewState::setPage(QQuickItem *page)
{
    if (m_page == page)
        return;
    m_page = page;
    // Remembers that there was a page even after the pointer goes null, which is how closed()
    // tells a destroyed page from one not set yet.
    m_hadPage = m_hadPage || page;
    Q_EMIT pageChanged();
}

DecompositionRunner *EmergencyStartViewState::runner() const
{
    return m_runner;
}

void EmergencyStartViewState::setRunner(DecompositionRunner *runner)
{
    if (m_runner == runner)
        return;
    m_runner = runner;
    Q_EMIT runnerChanged();
}

bool EmergencyStartViewState::closed() const
{
    // Without a page ever set this is false, so the flow also runs before the page is bound. Once
    // there was one, a destroyed page and one that left the stack both count as closed.
    return m_hadPage && (!m_page || m_pageLeft);
}

TodoList EmergencyStartViewState::collectCandidates(const TodoList &todos)
{
    TodoList out;
    for (const TodoPtr &todo : todos) {
        if (todo->effectiveStatus() == 0 && !todo->isCompleted() && todo->id)
            out.append(todo);
    }
    return out;
}

QColor EmergencyStartViewState::optionDotColor(const Todo &todo)
{
    if (!todo.color)
        return QColor::fromRgba(kNoColorDot);
    return readColorText(todo.color).value_or(QColor::fromRgba(kUnreadableColorDot));
}

QVariantMap EmergencyStartViewState::optionCard(const Todo &todo, int drawCount, int position)
{
    // A task without an id is identified by its name. In draw 2, task 17 in first place gets the
    // key "task-option-2-17-0".
    const QString identity = todo.id ? QString::number(*todo.id) : todo.name.value_or(QString());
    const QString name = todo.name.value_or(QString());
    return {
        { u"key"_s, u"task-option-%1-%2-%3"_s.arg(drawCount).arg(identity).arg(position) },
        { u"name"_s, name.trimmed().isEmpty() ? u"未命名任务"_s : name },
        { u"content"_s, todo.content.value_or(QString()) },
        { u"color"_s, optionDotColor(todo) },
    };
}

void EmergencyStartViewState::_selectAndPrepareTask()
{
    if (m_prepared)
        return;
    m_prepared = true;
    m_candidates = collectCandidates(m_store ? m_store->todos() : TodoList());
    Q_EMIT candidatesChanged();
    // The panel opens even when there is nothing to offer, because a name can still be typed
    // there.
    setChoosing(true);
    if (!hasCandidates()) {
        setTitles(u"没有可用任务"_s, u"先创建一个任务再开始专注"_s);
        return;
    }
    setTitles(u"选择今天的战斗"_s, u"点击任务开始专注"_s);
    _randomizeTasks();
}

void EmergencyStartViewState::_randomizeTasks()
{
    if (closed())
        return;
    HapticFeedback::instance().selectionClick();
    // The shuffle works on a copy, so the candidates keep the store's order for the next draw. For
    // three tasks, i is 2 and then 1, choosing among 3 and then 2 places, which makes 6 possible
    // orders.
    TodoList pool = m_candidates;
    // Fisher–Yates: every order equally likely.
    for (qsizetype i = pool.size() - 1; i > 0; --i)
        pool.swapItemsAt(i, Random::instance().nextInt(int(i) + 1));
    // Taking the front of a shuffled list cannot repeat a task. Ten candidates give three options,
    // two give both.
    m_options = pool.mid(0, kMaxOptions);
    // Counted before the cards are built, because the number is part of their keys.
    ++m_drawCount;

    m_optionCards.clear();
    for (qsizetype position = 0; position < m_options.size(); ++position)
        m_optionCards.append(optionCard(*m_options.at(position), m_drawCount, int(position)));
    Q_EMIT optionsChanged();
}

void EmergencyStartViewState::selectOption(int position)
{
    // Cards and m_options are filled in the same order, so a card's position finds its task; a
    // position outside the current draw is ignored.
    if (position >= 0 && position < m_options.size())
        _selectTask(m_options.at(position));
}

void EmergencyStartViewState::_selectTask(const TodoPtr &todo)
{
    // One choice per visit: a second tap, or one while a typed task is created, changes nothing.
    if (!todo || !m_choosing || m_creating || m_selected)
        return;
    // A fetch may have replaced the record since the draw; steps are read from the live one.
    const TodoPtr live = m_store && todo->id ? m_store->findById(*todo->id) : nullptr;
    m_selected = live ? live : todo;
    setChoosing(false);
    _startTaskFlow();
}

void EmergencyStartViewState::back()
{
    // After the page has left, the top layer would be some other screen's.
    if (!closed())
        Navigator::instance().closeTopLayer();
}

QCoro::Task<TodoPtr> EmergencyStartViewState::_buildTodoWithEmoji(QString name)
{
    auto todo = std::make_shared<Todo>();
    todo->name = name;
    todo->content = QString();
    todo->level = 1;
    todo->createTime = Clock::instance().now();
    todo->status = 0;
    todo->index = nextBatchIndex(m_store ? m_store->todos() : TodoList());
    todo->color = kNewTaskColorText;
    auto tagging = applyTodoEmojiAndLevel({ todo });
    co_await tagging;
    co_return todo;
}

QCoro::Task<> EmergencyStartViewState::_createTaskFromName(QString name)
{
    name = name.trimmed();
    // The same conditions as for tapping a card, so a typed task and a drawn one cannot both be
    // started.
    if (name.isEmpty() || !m_choosing || m_creating || m_selected)
        co_return;
    const QPointer<EmergencyStartViewState> self(this);
    // Held apart from this object so that the task is still created if the screen is destroyed
    // while the name is being tagged.
    const QPointer<TodoController> store = m_store;
    setCreating(true);
    auto building = _buildTodoWithEmoji(name);
    const TodoPtr todo = co_await building;
    std::optional<TodoList> created;
    if (store) {
        auto creating = store->createTodoAndReturn({ todo });
        created = co_await creating;
    }
    if (!self)
        co_return;
    // Cleared before the closed() check, so the busy state ends even when the flow stops there.
    setCreating(false);
    if (closed())
        co_return;
    if (created && !created->isEmpty()) {
        // From here on the flow uses the record the store returned, not the one built locally. One
        // task was sent, so the first is the one.
        m_selected = created->first();
        setChoosing(false);
        _startTaskFlow();
    } else {
        showNeoSnack(u"创建失败"_s, u"请稍后重试"_s, true);
    }
}

void EmergencyStartViewState::_startTaskFlow()
{
    if (!m_selected)
        return;
    // A task that already has steps skips the model and goes straight to focus mode.
    if (m_selected->subtasks && !m_selected->subtasks->isEmpty()) {
        _launch();
        return;
    }
    setTitles(u"AI 正在拆解任务..."_s, u"耐心等待，坐和放宽"_s);
    _startAiDecompose();
}

QCoro::Task<> EmergencyStartViewState::_startAiDecompose()
{
    if (!m_selected)
        co_return;
    const QPointer<EmergencyStartViewState> self(this);
    // The runner outlives this screen: leaving it while the model answers keeps the steps.
    if (m_runner && m_selected->id) {
        // Without a runner or an id there is nothing to wait for, and the launch below follows at
        // once.
        setBreakingDown(true);
        auto breakingDown = m_runner->runBeforeFocus(*m_selected->id);
        co_await breakingDown;
    }
    if (!self)
        co_return;
    setBreakingDown(false);
    // The outcome of the break-down is not looked at: success, failure and cancelling all lead to
    // the launch.
    _launch();
}

void EmergencyStartViewState::cancelBreakDown()
{
    // The wait ends with the break-down, and the launch follows as after any failure.
    if (m_breakingDown && m_runner)
        m_runner->cancel();
}

void EmergencyStartViewState::_launch()
{
    if (closed() || m_launched)
        return;
    // Set before navigating, so that a second call arriving meanwhile finds the launch already
    // done.
    m_launched = true;
    HapticFeedback::instance().heavyImpact();
    VibrationService::vibrate(kLaunchVibrationMs);
    if (!m_selected) {
        Navigator::instance().closeTopLayer();
        return;
    }
    const std::optional<qint64> id = m_selected->id;
    // Id and store are copied to locals because the page is replaced next, and the lines after
    // that should not depend on this screen's members.
    const QPointer<TodoController> store = m_store;
    // A task without an id is passed as -1, and the store's focus task is then left alone. A
    // double holds whole numbers exactly up to 2^53.
    Navigator::instance().replace(u"FocusView"_s, { { u"todoId"_s, double(id.value_or(-1)) } });
    if (store && id)
        store->setFocusTodo(*id);
}

void EmergencyStartViewState::setChoosing(bool choosing)
{
    if (m_choosing == choosing)
        return;
    m_choosing = choosing;
    Q_EMIT choosingChanged();
}

void EmergencyStartViewState::setTitles(const QString &title, const QString &subtitle)
{
    // Each text has its own signal, so changing only one does not refresh the other.
    if (m_title != title) {
        m_title = title;
        Q_EMIT titleChanged();
    }
    if (m_subtitle != subtitle) {
        m_subtitle = subtitle;
        Q_EMIT subtitleChanged();
    }
}

void EmergencyStartViewState::setBreakingDown(bool breakingDown)
{
    if (m_breakingDown == breakingDown)
        return;
    m_breakingDown = breakingDown;
    Q_EMIT breakingDownChanged();
}

void EmergencyStartViewState::setCreating(bool creating)
{
    if (m_creating == creating)
        return;
    m_creating = creating;
    Q_EMIT creatingChanged();
}

} // namespace quendra
