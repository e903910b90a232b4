#pragma once

#include "ai/decomposition_runner.h"
#include "features/tasks/todo_store_state.h"
#include "focus_battle.h"
#include "platform/stopwatch.h"
#include "todo.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace quendra {

class Timer;
class TodoController;

/// Focus mode's logic: the task's unfinished steps as monsters, the per-step clock, the attack
/// and slash-kill timelines, speech, and the victory claim. FocusView.qml lays it out and
/// animates the flags it exposes.
class FocusViewState : public quendra::TodoStoreState, public FocusBattleScreen
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qint64 todoId READ todoId WRITE setTodoId NOTIFY todoIdChanged)
    /// The task is in the task store; without it the screen is empty.
    Q_PROPERTY(bool present READ present NOTIFY presentChanged)
    /// The app bar's chip: the opened task's name, or "未命名".
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    /// The task's name as the store has it now ("" when it has none).
    Q_PROPERTY(QString taskName READ taskName NOTIFY taskNameChanged)
    Q_PROPERTY(int level READ level NOTIFY levelChanged)
    Q_PROPERTY(qint64 pointsShown READ pointsShown NOTIFY pointsShownChanged)
    /// The current step's clock, mm:ss.
    Q_PROPERTY(QString focusTime READ focusTime NOTIFY focusTimeChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    /// No unfinished step is left.
    Q_PROPERTY(bool victory READ victory NOTIFY victoryChanged)
    /// Changes whenever another step becomes the monster (a new display with its entrance).
    Q_PROPERTY(int monsterKey READ monsterKey NOTIFY monsterKeyChanged)
    Q_PROPERTY(QString face READ face NOTIFY faceChanged)
    /// The monster's name card: the step text without its emoji, or "未知魔物".
    Q_PROPERTY(QString monsterName READ monsterName NOTIFY monsterNameChanged)
    /// At most the current step is left: no long press, no hint.
    Q_PROPERTY(bool onlyOne READ onlyOne NOTIFY onlyOneChanged)
    Q_PROPERTY(bool autoRead READ autoRead NOTIFY autoReadChanged)
    Q_PROPERTY(bool isAttacking READ isAttacking NOTIFY isAttackingChanged)
    Q_PROPERTY(bool isHit READ isHit NOTIFY isHitChanged)
    Q_PROPERTY(bool isDying READ isDying NOTIFY isDyingChanged)
    Q_PROPERTY(bool showSlash READ showSlash NOTIFY showSlashChanged)
    /// "领取战利品" is completing the task.
    Q_PROPERTY(bool claiming READ claiming NOTIFY claimingChanged)
    /// Where splits run (`runner: Decompositions`).
    Q_PROPERTY(quendra::DecompositionRunner *runner READ runner WRITE setRunner NOTIFY runnerChanged)
    /// "拆得更小" offers itself: the current step has been on screen for three minutes unstruck.
    Q_PROPERTY(bool splitHint READ splitHint NOTIFY splitHintChanged)
    /// The current step can be split now: no attack and no break-down running.
    Q_PROPERTY(bool canSplit READ canSplit NOTIFY canSplitChanged)
    /// A split asked from this screen is streaming.
    Q_PROPERTY(bool splitting READ splitting NOTIFY splittingChanged)

public:
    static constexpr qint64 splitHintAfterMs = 3 * 60 * 1000;

    explicit FocusViewState(QObject *parent = nullptr);
    explicit FocusViewState(TodoController *store, QObject *parent = nullptr);
    ~FocusViewState() override;

    qint64 todoId() const { return m_todoId; }
    void setTodoId(qint64 id);
    bool present() const { return m_present; }
    QString title() const { return m_title; }
    QString taskName() const { return m_taskName; }
    int level() const { return m_level; }
    qint64 pointsShown() const { return m_pointsShown; }
    QString focusTime() const { return m_shownFocusTime; }
    double progress() const { return m_progress; }
    bool victory() const { return m_victory; }
    int monsterKey() const { return m_monsterKey; }
    QString face() const { return m_face; }
    QString monsterName() const { return m_monsterName; }
    bool onlyOne() const { return m_onlyOne; }
    bool autoRead() const { return m_autoRead; }
    bool isAttacking() const { return m_isAttacking; }
    bool isHit() const { return m_isHit; }
    bool isDying() const { return m_isDying; }
    bool showSlash() const { return m_showSlash; }
    bool claiming() const { return m_claiming; }
    DecompositionRunner *runner() const { return m_runner; }
    void setRunner(DecompositionRunner *runner);
    bool splitHint() const { return m_splitHint; }
    bool canSplit() const { return m_canSplit; }
    bool splitting() const { return m_splitting; }

    /// The attack button's tap: slash, hit, dissolve, reward, mark and save the current step.
    Q_INVOKABLE void attack();
    /// The attack button's long press: strikes every remaining step at once.
    Q_INVOKABLE void slashKill();
    /// The speaker button: flips autoRead; off stops speech, on reads the current step again.
    Q_INVOKABLE void toggleAutoRead();
    /// The slash effect reported completion.
    Q_INVOKABLE void slashFinished() { setShowSlash(false); }
    /// "领取战利品": completes the task, then goes back once more.
    Q_INVOKABLE void claimSpoils();
    /// "拆得更小": cuts the current step into smaller ones in its place; the first becomes the
    /// monster and its clock starts from 00:00.
    Q_INVOKABLE void splitCurrent();
    /// The split asked from this screen ended.
    void splitEnded(bool replaced);

    /// Re-reads the task from the store and updates everything shown (the screen's repaint).
    void refresh() override;

    // Timeline hooks; the timelines run on after the screen is gone and call these only while
    // it exists.
    void setAttacking(bool on) override;
    void setHit(bool on) override;
    void setDying(bool on) override;
    void setShowSlash(bool on) override;
    void setClaiming(bool on) override;
    /// The struck step is done: the clock starts again from 00:00.
    void restartStepClock() override;

    /// Every step of the tree in pre-order.
    static SubtaskList _flattenSubtasks(const std::optional<SubtaskList> &steps);
    /// Every unfinished step in pre-order (a finished step's unfinished children included).
    static SubtaskList unfinishedSubtasks(const std::optional<SubtaskList> &steps);
    /// The first step is worth half the bar, the others share the rest.
    static double _calculateProgress(const Todo &todo);
    /// mm:ss of a duration; minutes are not capped at 59.
    static QString formatFocusTime(qint64 ms);
    QString _getFocusTime() const { return formatFocusTime(m_stepStopwatch.elapsedMs()); }

Q_SIGNALS:
    void todoIdChanged();
    void presentChanged();
    void titleChanged();
    void taskNameChanged();
    void levelChanged();
    void pointsShownChanged();
    void focusTimeChanged();
    void progressChanged();
    void victoryChanged();
    void monsterKeyChanged();
    void faceChanged();
    void monsterNameChanged();
    void onlyOneChanged();
    void autoReadChanged();
    void isAttackingChanged();
    void isHitChanged();
    void isDyingChanged();
    void showSlashChanged();
    void claimingChanged();
    void runnerChanged();
    void splitHintChanged();
    void canSplitChanged();
    void splittingChanged();

protected:
    void attachStore(TodoController *store) override;

private:
    void onTick();
    void speakStep(const QString &text);
    void showStep(const SubtaskPtr &step);
    void updateSplit();

    qint64 m_todoId = -1;
    TodoPtr m_openedTodo;
    TodoPtr m_todo;
    SubtaskPtr m_currentStep;
    SubtaskList m_unfinished;

    bool m_present = false;
    QString m_title;
    QString m_taskName;
    int m_level = 1;
    qint64 m_pointsShown = 0;
    double m_progress = 0;
    bool m_victory = false;
    int m_monsterKey = 0;
    QString m_face;
    QString m_monsterName;
    bool m_onlyOne = true;
    bool m_autoRead = true;
    std::optional<QString> m_lastSpokenText;

    bool m_isAttacking = false;
    bool m_isHit = false;
    bool m_isDying = false;
    bool m_showSlash = false;
    bool m_claiming = false;
    bool m_claimed = false;
    QPointer<DecompositionRunner> m_runner;
    bool m_splitHint = false;
    bool m_canSplit = false;
    bool m_splitting = false;

    Stopwatch m_stepStopwatch;
    Timer *m_tickTimer = nullptr;
    QString m_shownFocusTime;
};

} // namespace quendra
