/*
 * Drives the home screen: which tabs exist and which is current, the tasks on the start page, and
 * the full-screen tips. The task store is the shared source for all three, so it has to be set
 * before start(), which connects to it once. The tab index is held here and in the store, and tab
 * changes made here write to both. Tips appear once after opening and again after a long enough
 * time in the background; both ways end in _showTipFullscreen(), whose timer hides the overlay.
 */
#include "home_view_state.h"

#include "controllers/todo_controller.h"
#include "features/tasks/todo_card.h"
#include "platform/clock.h"
#include "platform/platform_registry.h"
#include "platform/window_manager_service.h"
#include "settings/app_settings.h"
#include "text/emoji.h"

#include <QTimer>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

QVariantMap tab(const QString &key, const QString &label, const QString &icon)
{
    return { { u"key"_s, key }, { u"label"_s, label }, { u"icon"_s, icon } };
}

} // namespace

HomeViewState::HomeViewState(QObject *parent)
    : QObject(parent)
{ }

HomeViewState::HomeViewState(TodoController *store, QObject *parent)
    : QObject(parent)
    , m_todos(store)
{ }

TodoController *HomeViewState::store() const
{
    return m_todos;
}

void HomeViewState::setStore(TodoController *store)
{
    // The store is fixed once started, because the connections made in start() would stay on the
    // old one.
    if (m_todos == store || m_started)
        return;
    m_todos = store;
    Q_EMIT storeChanged();
}

HomeViewState::~HomeViewState() = default;

void HomeViewState::start()
{
    if (m_started)
        return;
    m_started = true;

    // Read only here, so setting the flag after start() has no effect on this screen.
    if (m_refreshOnOpen && m_todos)
        m_todos->catchUp();
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, &HomeViewState::didChangeAppLifecycleState);
    _createTabController(m_todos ? m_todos->currentTabIndex() : 0,
        m_todos ? m_todos->homeMinimalMode() : AppSettings::instance().minimalMode());
    if (m_todos) {
        connect(m_todos->todosModel(), &ObservableList::changed, this, &HomeViewState::_collectStartTasks);
        connect(m_todos->tipsModel(), &ObservableList::changed, this, &HomeViewState::_tryStartupTip);
        connect(m_todos, &TodoController::homeMinimalModeChanged, this, &HomeViewState::_onMinimalModeChanged);
    }
    // The connection above reports later changes only; the tasks already in the store are
    // collected here.
    _collectStartTasks();
    // Choosing the full-screen mode rebuilds the screen, which tries again while not done.
    connect(&AppSettings::instance(), &AppSettings::tipDisplayModeChanged, this, &HomeViewState::_tryStartupTip);

    QPointer<HomeViewState> self = this;
    auto afterFirstFrame = [self] {
        if (self)
            self->_tryStartupTip();
    };
    // Without a window manager, a zero timer runs the callback on a later turn of the event loop
    // instead of inside start().
    if (auto *wm = PlatformRegistry::instance().lookup<WindowManagerService>(channel::windowManager))
        wm->afterNextFrame(this, afterFirstFrame);
    else
        QTimer::singleShot(0, this, afterFirstFrame);
}

void HomeViewState::setRefreshOnOpen(bool refresh)
{
    if (m_refreshOnOpen == refresh)
        return;
    m_refreshOnOpen = refresh;
    Q_EMIT refreshOnOpenChanged();
}

QVariantList HomeViewState::tabs() const
{
    QVariantList list;
    // Minimal mode drops the first tab, so every other tab moves down by one: the task list is at
    // 1 normally and at 0 in minimal mode.
    if (!m_minimalMode)
        list.append(tab(u"start"_s, u"启动"_s, u"rocket"_s));
    list.append(tab(u"tasks"_s, u"清单"_s, u"check-circle-outline"_s));
    list.append(tab(u"rewards"_s, u"奖励"_s, u"gift-card"_s));
    list.append(tab(u"more"_s, u"更多"_s, u"grid"_s));
    return list;
}

QString HomeViewState::tipContent() const
{
    return m_tipOnShow ? m_tipOnShow->content.value_or(QString()) : QString();
}

QString HomeViewState::tipConfirmation() const
{
    return m_tipOnShow ? m_tipOnShow->confirmation.value_or(QString()).trimmed() : QString();
}

QString HomeViewState::_extractEmoji(const QString &name)
{
    return extractEmoji(name);
}

void HomeViewState::_collectStartTasks()
{
    QVariantList tasks;
    if (m_todos) {
        for (const TodoPtr &todo : m_todos->todos()) {
            if (!todo || todo->effectiveStatus() != 0)
                continue;
            // Completed tasks stay in the list and carry a flag; a task without an id gets -1.
            tasks.append(QVariantMap { { u"todoId"_s, todo->id.value_or(-1) },
                { u"emoji"_s, _extractEmoji(todo->name.value_or(QString())) }, { u"completed"_s, todo->isCompleted() },
                { u"spokenName"_s, TodoCard::spokenName(*todo) } });
        }
    }
    // The store may report changes that alter nothing shown here, and those do not rebuild the
    // page.
    if (tasks == m_startTasks)
        return;
    m_startTasks = tasks;
    Q_EMIT startTasksChanged();
}

void HomeViewState::_createTabController(int wantedIndex, bool minimal)
{
    // The mode, the index and the store are all updated before the signals, so bindings that read
    // back see one consistent state.
    m_minimalMode = minimal;
    // A remembered index may lie beyond the tabs of this mode: with four tabs, 5 becomes 3 and -1
    // becomes 0.
    const int index = std::clamp(wantedIndex, 0, tabCount() - 1);
    m_tabIndex = index;
    if (m_todos)
        m_todos->setCurrentTabIndex(index);
    // Always both: the pages are rebuilt and must be put back on the index.
    Q_EMIT tabsChanged();
    Q_EMIT tabIndexChanged();
}

void HomeViewState::_onMinimalModeChanged()
{
    if (!m_todos)
        return;
    const bool minimal = m_todos->homeMinimalMode();
    if (minimal == m_minimalMode)
        return;
    // The start tab comes or goes in front of the others: the visible page stays visible.
    const int current = m_todos->currentTabIndex();
    // The rewards tab moves from 2 to 1 when minimal mode comes on and back to 2 when it goes.
    // From the start tab, 0 - 1 is held at 0, which is then the task list.
    _createTabController(minimal ? std::max(0, current - 1) : current + 1, minimal);
}

void HomeViewState::selectTab(int index)
{
    const int settled = std::clamp(index, 0, tabCount() - 1);
    // Signals only on a real change, so a page settling on the tab already selected does not set
    // off another round.
    setTabIndex(settled);
    if (m_todos)
        m_todos->setCurrentTabIndex(settled);
}

void HomeViewState::pageSettled(int index)
{
    selectTab(index);
}

void HomeViewState::setTabIndex(int index)
{
    if (m_tabIndex == index)
        return;
    m_tabIndex = index;
    Q_EMIT tabIndexChanged();
}

bool HomeViewState::fullscreenTipsWanted() const
{
    return AppSettings::instance().tipDisplayMode() == AppSettings::TipDisplayMode::startupFullscreen;
}

void HomeViewState::_tryStartupTip()
{
    // Called after the first frame, when the tips change and when the display mode changes. Until
    // full-screen mode, a store and at least one tip are all there it leaves the done flag unset,
    // so the next call can still succeed.
    if (m_startupTipDone || !fullscreenTipsWanted() || !m_todos || m_todos->tips().isEmpty())
        return;
    const int count = int(m_todos->tips().size());
    int index = m_todos->currentTipIndex();
    // A valid index in the store is kept, so the tip matches the one chosen there. With five tips,
    // 3 stays 3, while -1 is replaced by a draw from 0 to 4 that is written back.
    if (index < 0 || index >= count) {
        index = Random::instance().nextInt(count);
        m_todos->setCurrentTipIndex(index);
    }
    m_startupTipDone = true;
    Q_EMIT startupTipDoneChanged();
    _showTipFullscreen(index);
}

void HomeViewState::_tryResumeTip()
{
    if (!fullscreenTipsWanted() || !m_todos || m_todos->tips().isEmpty())
        return;
    const int index = _pickRandomTipIndexAvoidRepeat();
    // Stored so that the next pick knows which tip to avoid. Unlike the startup tip, this has no
    // done flag and can happen on every return.
    m_todos->setCurrentTipIndex(index);
    _showTipFullscreen(index);
}

int HomeViewState::_pickRandomTipIndexAvoidRepeat() const
{
    const int count = m_todos ? int(m_todos->tips().size()) : 0;
    // With a single tip a repeat cannot be avoided, and with none the caller's index check has to
    // catch the 0.
    if (count < 2)
        return 0;
    const int current = m_todos->currentTipIndex();
    // Bounded, so a broken random source cannot hang the screen.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int index = Random::instance().nextInt(count);
        if (index != current)
            return index;
    }
    // The neighbour differs from the current tip whenever there are at least two: with five tips,
    // 4 wraps to 0.
    return (current + 1) % count;
}

void HomeViewState::_showTipFullscreen(int index)
{
    if (!m_todos || index < 0 || index >= m_todos->tips().size())
        return;
    // A timer still running for the previous tip would otherwise hide the new one too soon.
    if (m_tipTimer)
        m_tipTimer->stop();
    m_tipOnShow = m_todos->tips().at(index);
    // The text is announced before the overlay is shown, so it does not open with the previous
    // tip.
    Q_EMIT tipOnShowChanged();
    setTipOverlayVisible(true);
    if (!m_tipTimer) {
        m_tipTimer = Clock::instance().createTimer(this);
        connect(m_tipTimer, &Timer::timeout, this, [this] { setTipOverlayVisible(false); });
    }
    m_tipTimer->start(kTipShowMs);
}

void HomeViewState::overlayFadeFinished()
{
    // The tip is kept while the overlay fades out, so its text does not vanish early. If a new tip
    // was shown during the fade, the overlay is visible again and its tip must stay.
    if (m_tipOverlayVisible || !m_tipOnShow)
        return;
    m_tipOnShow.reset();
    Q_EMIT tipOnShowChanged();
}

void HomeViewState::setTipOverlayVisible(bool visible)
{
    if (m_tipOverlayVisible == visible)
        return;
    m_tipOverlayVisible = visible;
    Q_EMIT tipOverlayVisibleChanged();
}

void HomeViewState::didChangeAppLifecycleState(AppLifecycle::State state)
{
    switch (state) {
    case AppLifecycle::State::inactive:
    case AppLifecycle::State::hidden:
    case AppLifecycle::State::paused:
        // Leaving can pass through several of these states, and the first one sets the time.
        // Inactive at 10:00:00 and paused at 10:00:02 count from 10:00:00.
        if (!m_backgroundSince)
            m_backgroundSince = Clock::instance().now();
        break;
    case AppLifecycle::State::resumed: {
        // Taking the time also clears it, so each absence is measured once and a resume without
        // one before it shows nothing.
        const std::optional<DateTime> since = std::exchange(m_backgroundSince, std::nullopt);
        if (since && since->usecsTo(Clock::instance().now()) >= kResumeTipUsecs)
            _tryResumeTip();
        break;
    }
    case AppLifecycle::State::detached:
        break;
    }
}

} // namespace quendra
