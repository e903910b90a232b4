#pragma once

#include "controllers/todo_controller.h"
#include "date_time.h"
#include "platform/app_lifecycle.h"
#include "tip.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace quendra {

class Timer;

/// The home screen's state: the tab controller (which tabs exist and which one shows), the
/// full-screen tip overlay and the lifecycle watch that brings a tip back after a long absence.
/// Created from QML it starts itself once its properties are set; C++ callers call start().
class HomeViewState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// The task store, handed over by the screen before it completes.
    Q_PROPERTY(quendra::TodoController *store READ store WRITE setStore NOTIFY storeChanged)
    /// Fetch a fresh snapshot when the screen is created.
    Q_PROPERTY(bool refreshOnOpen READ refreshOnOpen WRITE setRefreshOnOpen NOTIFY refreshOnOpenChanged)
    /// The tabs as [{key, label, icon}]: "start" (not in minimal mode), "tasks", "rewards", "more".
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY tabsChanged)
    Q_PROPERTY(int tabCount READ tabCount NOTIFY tabsChanged)
    /// The minimal mode the tabs were built for.
    Q_PROPERTY(bool minimalMode READ minimalMode NOTIFY tabsChanged)
    /// The tab controller's index: the page that shows (or is being moved to).
    Q_PROPERTY(int tabIndex READ tabIndex NOTIFY tabIndexChanged)
    /// A tip is in the overlay (fully shown or fading out).
    Q_PROPERTY(bool hasTipOnShow READ hasTipOnShow NOTIFY tipOnShowChanged)
    /// The overlay is fully shown; false while it fades out.
    Q_PROPERTY(bool tipOverlayVisible READ tipOverlayVisible NOTIFY tipOverlayVisibleChanged)
    Q_PROPERTY(QString tipContent READ tipContent NOTIFY tipOnShowChanged)
    /// The tip's confirmation trimmed of blanks; empty means no quotation box.
    Q_PROPERTY(QString tipConfirmation READ tipConfirmation NOTIFY tipOnShowChanged)
    Q_PROPERTY(bool startupTipDone READ startupTipDone NOTIFY startupTipDoneChanged)
    /// The start page's bubbles: [{todoId, emoji, completed}] for every task with status 0
    /// (completed ones too), in list order.
    Q_PROPERTY(QVariantList startTasks READ startTasks NOTIFY startTasksChanged)

public:
    /// How long a full-screen tip stays before it fades.
    static constexpr int kTipShowMs = 1500;
    /// Time in the background after which coming back shows a tip.
    static constexpr qint64 kResumeTipUsecs = 60'000'000;

    explicit HomeViewState(QObject *parent = nullptr);
    explicit HomeViewState(TodoController *store, QObject *parent = nullptr);
    ~HomeViewState() override;

    TodoController *store() const;
    /// Taken once, before start().
    void setStore(TodoController *store);

    void classBegin() override { }
    void componentComplete() override { start(); }

    /// The screen's creation: refresh when asked, lifecycle watch, tab controller, the watches of
    /// the tips and of minimal mode, and the start-up tip after the first frame. Runs once.
    void start();

    bool refreshOnOpen() const { return m_refreshOnOpen; }
    void setRefreshOnOpen(bool refresh);
    QVariantList tabs() const;
    int tabCount() const { return m_minimalMode ? 3 : 4; }
    bool minimalMode() const { return m_minimalMode; }
    int tabIndex() const { return m_tabIndex; }
    bool hasTipOnShow() const { return m_tipOnShow.has_value(); }
    bool tipOverlayVisible() const { return m_tipOverlayVisible; }
    QString tipContent() const;
    QString tipConfirmation() const;
    bool startupTipDone() const { return m_startupTipDone; }
    QVariantList startTasks() const { return m_startTasks; }

    /// The emoji a bubble shows for a task name: the first emoji-range character, or 👾.
    static QString _extractEmoji(const QString &name);

    /// A tab was tapped: the controller moves there and the index counts as settled.
    Q_INVOKABLE void selectTab(int index);
    /// The pages came to rest on index after a swipe.
    Q_INVOKABLE void pageSettled(int index);
    /// The overlay's fade has ended: the tip is removed unless another one is showing by now.
    Q_INVOKABLE void overlayFadeFinished();

    void didChangeAppLifecycleState(AppLifecycle::State state);
    /// Shows the start-up tip once, in the full-screen tip mode, when there are tips.
    void _tryStartupTip();
    /// Shows a tip other than the last one after a long absence.
    void _tryResumeTip();
    /// A random index into the tips other than the current one (0 with fewer than two tips).
    int _pickRandomTipIndexAvoidRepeat() const;
    void _showTipFullscreen(int index);

Q_SIGNALS:
    void storeChanged();
    void refreshOnOpenChanged();
    void tabsChanged();
    void tabIndexChanged();
    void tipOnShowChanged();
    void tipOverlayVisibleChanged();
    void startupTipDoneChanged();
    void startTasksChanged();

private:
    void _createTabController(int wantedIndex, bool minimal);
    void _onMinimalModeChanged();
    void _collectStartTasks();
    void setTabIndex(int index);
    void setTipOverlayVisible(bool visible);
    bool fullscreenTipsWanted() const;

    QPointer<TodoController> m_todos;
    bool m_started = false;
    bool m_refreshOnOpen = false;
    bool m_minimalMode = false;
    int m_tabIndex = 0;
    bool m_startupTipDone = false;
    bool m_tipOverlayVisible = false;
    std::optional<Tip> m_tipOnShow;
    QPointer<Timer> m_tipTimer;
    std::optional<DateTime> m_backgroundSince;
    QVariantList m_startTasks;
};

} // namespace quendra
