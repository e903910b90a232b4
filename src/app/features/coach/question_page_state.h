#pragma once

#include "ai/text_buffer.h"
#include "base_page_state.h"
#include "todo.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace quendra {

class TodoController;

/// The procrastination coach: a scripted dialogue about the task being put off and why, leading
/// to a break, a breathing exercise and a two-minute promise, an AI reframing of a hard task or
/// an AI plan for a vague one; three of the ways end in focus mode with a small reward.
class QuestionPageState : public quendra::BasePageState
{
    Q_OBJECT
    QML_ELEMENT

    /// "SelectView"'s rows: the names of the open tasks in store order.
    Q_PROPERTY(QStringList openTaskNames READ openTaskNames NOTIFY openTasksChanged)
    /// "AddTaskView"'s input, exactly as typed.
    Q_PROPERTY(QString newTaskName READ newTaskName WRITE setNewTaskName NOTIFY newTaskNameChanged)
    /// The new task is being created.
    Q_PROPERTY(bool creating READ creating NOTIFY creatingChanged)
    /// "AbsoluteView"'s answer as shown: without code fences and the word markdown.
    Q_PROPERTY(QString planText READ planText NOTIFY planTextChanged)
    /// The plan's answer buffer; null until the plan started.
    Q_PROPERTY(quendra::TextBuffer *planBuffer READ planBuffer NOTIFY planTextChanged)
    /// The plan's request has not completed yet.
    Q_PROPERTY(bool planRunning READ planRunning NOTIFY planRunningChanged)
    /// The reframing's request has not completed yet.
    Q_PROPERTY(bool reframeRunning READ reframeRunning NOTIFY reframeRunningChanged)

public:
    static constexpr QStringView questionView = u"QuestionView";
    static constexpr QStringView selectView = u"SelectView";
    static constexpr QStringView addTaskView = u"AddTaskView";
    static constexpr QStringView typeView = u"ProcrastinationTypeView";
    static constexpr QStringView lagView = u"LagView";
    static constexpr QStringView lagView2 = u"LagView2";
    static constexpr QStringView hardTaskView = u"HardTaskView";
    static constexpr QStringView hardTaskView2 = u"HardTaskView2";
    static constexpr QStringView absoluteView = u"AbsoluteView";

    explicit QuestionPageState(QObject *parent = nullptr);
    explicit QuestionPageState(TodoController *store, QObject *parent = nullptr);

    QStringList openTaskNames() const;
    QString newTaskName() const { return m_newTaskName; }
    void setNewTaskName(const QString &name);
    bool creating() const { return m_creating; }
    QString planText() const;
    bool planRunning() const { return m_planRunning; }
    bool reframeRunning() const { return m_reframeRunning; }
    /// The task the dialogue is about; nullptr until one is chosen or created.
    TodoPtr selected() const { return m_selected; }
    /// The answer buffers of the plan and the reframing; nullptr until their request started.
    TextBuffer *planBuffer() const { return m_plan; }
    TextBuffer *reframeBuffer() const { return m_reframe; }

    /// "SelectView": the open task of that row becomes the selected task.
    Q_INVOKABLE void selectTask(int row);

    /// The AI answer as the plan page shows it.
    static QString aiDisplayText(const QString &answer);
    static QString planPrompt(const QString &taskName);
    static QString reframePrompt(const QString &taskName);

Q_SIGNALS:
    void openTasksChanged();
    void newTaskNameChanged();
    void creatingChanged();
    void planTextChanged();
    void planRunningChanged();
    void reframeRunningChanged();

protected:
    Page buildPage() override;
    void attachStore(TodoController *store) override;

private:
    void onTodosChanged();
    QString selectedName() const;
    QCoro::Task<> createTask();
    void startPlan();
    QCoro::Task<> runPlan(TextBuffer *buffer, QString prompt);
    void startReframe();
    QCoro::Task<> runReframe(TextBuffer *buffer, QString prompt);
    void onReframeGrew();
    QCoro::Task<> breathe();
    void enterFocus();
    void setCreating(bool creating);
    void setPlanRunning(bool running);
    void setReframeRunning(bool running);

    TodoList m_openTasks;
    TodoPtr m_selected;
    QString m_newTaskName;
    bool m_creating = false;
    QPointer<TextBuffer> m_plan;
    bool m_planRunning = false;
    QPointer<TextBuffer> m_reframe;
    bool m_reframeRunning = false;
    bool m_breathing = false;
    bool m_leaving = false;
};

} // namespace quendra
