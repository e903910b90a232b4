#pragma once

#include "ai/decomposition_runner.h"
#include "features/tasks/todo_store_state.h"
#include "todo.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The one-tap start's logic: offers up to three open tasks drawn at random (or takes a typed
/// name and creates the task), makes sure the chosen task has starter steps, then puts focus mode
/// in the screen's place. EmergencyStartView.qml lays it out.
class EmergencyStartViewState : public quendra::TodoStoreState
{
    Q_OBJECT
    QML_ELEMENT

    /// The screen's page (`page: root`): once it has left the stack, nothing more happens.
    Q_PROPERTY(QQuickItem *page READ page WRITE setPage NOTIFY pageChanged)
    /// Where the break-down runs (`runner: Decompositions`); it carries on if the screen closes.
    Q_PROPERTY(quendra::DecompositionRunner *runner READ runner WRITE setRunner NOTIFY runnerChanged)
    /// The choice panel is shown; otherwise the waiting display with title and subtitle.
    Q_PROPERTY(bool choosing READ choosing NOTIFY choosingChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
    /// At least one task may be offered (the redraw button shows).
    Q_PROPERTY(bool hasCandidates READ hasCandidates NOTIFY candidatesChanged)
    /// The cards of the current draw: {key, name, content, color}, in order.
    Q_PROPERTY(QVariantList options READ options NOTIFY optionsChanged)
    Q_PROPERTY(int drawCount READ drawCount NOTIFY optionsChanged)
    /// A typed task is being tagged and created (the busy layer shows).
    Q_PROPERTY(bool creating READ creating NOTIFY creatingChanged)
    /// It waits for the break-down before focus ("取消" shows).
    Q_PROPERTY(bool breakingDown READ breakingDown NOTIFY breakingDownChanged)

public:
    explicit EmergencyStartViewState(QObject *parent = nullptr);

    QQuickItem *page() const { return m_page; }
    void setPage(QQuickItem *page);
    DecompositionRunner *runner() const;
    void setRunner(DecompositionRunner *runner);
    bool choosing() const { return m_choosing; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    bool hasCandidates() const { return !m_candidates.isEmpty(); }
    QVariantList options() const { return m_optionCards; }
    int drawCount() const { return m_drawCount; }
    bool creating() const { return m_creating; }
    bool breakingDown() const { return m_breakingDown; }
    const TodoList &candidates() const { return m_candidates; }
    const TodoList &optionTodos() const { return m_options; }
    TodoPtr selectedTask() const { return m_selected; }

    /// Open tasks "现在做" that the backend knows, in the store's order.
    static TodoList collectCandidates(const TodoList &todos);
    /// The option card's dot: the colour text's ARGB value; slate grey without one, the accent
    /// blue when it cannot be read.
    static QColor optionDotColor(const Todo &todo);
    /// What an option card shows, {key, name, content, color}; the key names the draw, the task
    /// and the position, so each draw makes new cards.
    static QVariantMap optionCard(const Todo &todo, int drawCount, int position);

    /// Run once after the first frame: collects the candidates and shows the choice.
    Q_INVOKABLE void _selectAndPrepareTask();
    /// A new draw of up to three distinct candidates in random order.
    Q_INVOKABLE void _randomizeTasks();
    /// An option card was tapped.
    Q_INVOKABLE void selectOption(int position);
    /// A name was submitted in the panel: creates the task, then starts it.
    Q_INVOKABLE void createTaskFromName(const QString &name) { _createTaskFromName(name); }
    /// The back button: closes the screen.
    Q_INVOKABLE void back();
    /// "取消" while the AI breaks the task down: stops waiting and starts focus mode on the task
    /// as it is; nothing of the answer is saved.
    Q_INVOKABLE void cancelBreakDown();

    void _selectTask(const TodoPtr &todo);
    QCoro::Task<> _createTaskFromName(QString name);
    /// The new task for a typed name, tagged with an emoji and a level where the model answers.
    QCoro::Task<TodoPtr> _buildTodoWithEmoji(QString name);
    void _startTaskFlow();
    /// Breaks the selected task down, then launches whatever came of it.
    QCoro::Task<> _startAiDecompose();
    void _launch();

Q_SIGNALS:
    void pageChanged();
    void runnerChanged();
    void choosingChanged();
    void titleChanged();
    void subtitleChanged();
    void candidatesChanged();
    void optionsChanged();
    void creatingChanged();
    void breakingDownChanged();

private:
    bool closed() const;
    void setChoosing(bool choosing);
    void setTitles(const QString &title, const QString &subtitle);
    void setCreating(bool creating);
    void setBreakingDown(bool breakingDown);

    QPointer<QQuickItem> m_page;
    bool m_hadPage = false;
    bool m_pageLeft = false;
    QPointer<DecompositionRunner> m_runner;

    TodoPtr m_selected;
    bool m_choosing = false;
    QString m_title;
    QString m_subtitle;
    TodoList m_candidates;
    TodoList m_options;
    QVariantList m_optionCards;
    int m_drawCount = 0;
    bool m_prepared = false;
    bool m_creating = false;
    bool m_breakingDown = false;
    bool m_launched = false;
};

} // namespace quendra
