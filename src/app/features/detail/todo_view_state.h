#pragma once

#include "ai/decomposition_runner.h"
#include "ai/text_buffer.h"
#include "features/tasks/todo_store_state.h"
#include "step_list_model.h"
#include "todo.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quendra {

class TodoController;

/// The task detail screen's state: the task found by id in the task store on every change, its
/// top-level steps and progress, the step actions (tick, delete, reorder, rewrite) and the
/// bottom bar's ways on. A break-down of this task streams into the runner's buffer, which
/// outlives the screen.
class TodoViewState : public quendra::TodoStoreState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 todoId READ todoId WRITE setTodoId NOTIFY todoIdChanged)
    /// The task is in the store; false once it vanished (the screen then shows nothing).
    Q_PROPERTY(bool present READ present NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString content READ content NOTIFY changed)
    Q_PROPERTY(QColor taskColor READ taskColor NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(int done READ done NOTIFY changed)
    Q_PROPERTY(bool hasSteps READ hasSteps NOTIFY changed)
    Q_PROPERTY(bool allDone READ allDone NOTIFY changed)
    /// done ÷ total, 0 without steps.
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    /// "开始专注模式" shows: steps remain open.
    Q_PROPERTY(bool canFocus READ canFocus NOTIFY changed)
    Q_PROPERTY(quendra::StepListModel *steps READ steps CONSTANT)
    /// Mirrors the task store's isDecomposing.
    Q_PROPERTY(bool decomposing READ decomposing NOTIFY decomposingChanged)
    /// Where break-downs run (`runner: Decompositions`).
    Q_PROPERTY(quendra::DecompositionRunner *runner READ runner WRITE setRunner NOTIFY runnerChanged)
    /// The break-down answer of this task as it streams in (empty when none ran for it).
    Q_PROPERTY(quendra::TextBuffer *buffer READ buffer NOTIFY bufferChanged)

public:
    explicit TodoViewState(QObject *parent = nullptr);
    explicit TodoViewState(TodoController *store, QObject *parent = nullptr);

    qint64 todoId() const { return m_todoId; }
    void setTodoId(qint64 id);
    bool present() const { return m_todo != nullptr; }
    TodoPtr todo() const { return m_todo; }
    QString name() const;
    QString content() const;
    QColor taskColor() const;
    int total() const { return m_total; }
    int done() const { return m_done; }
    bool hasSteps() const { return m_total > 0; }
    bool allDone() const { return hasSteps() && m_done == m_total; }
    double progress() const { return m_total < 1 ? 0.0 : double(m_done) / m_total; }
    bool canFocus() const { return hasSteps() && !allDone(); }
    StepListModel *steps() { return &m_steps; }
    bool decomposing() const;
    TextBuffer *buffer();
    DecompositionRunner *runner() const;
    void setRunner(DecompositionRunner *runner);

    /// Ticks or unticks the step of that row; a tick pays a small reward (1–20, no point card).
    Q_INVOKABLE void toggleStep(int row);
    /// Removes the step of that row, without asking.
    Q_INVOKABLE void deleteStep(int row);
    /// A drop at newIndex, counted before the dragged row was removed.
    Q_INVOKABLE void reorder(int oldIndex, int newIndex);
    /// Moves a row while it is dragged; nothing is saved until commitOrder.
    Q_INVOKABLE bool previewMove(int from, int to);
    /// Saves the steps in the order the rows show.
    Q_INVOKABLE void commitOrder();
    /// "拆得更小" on that row: the runner cuts the open step into smaller ones in its place.
    Q_INVOKABLE void splitStep(int row);
    /// "取消" under the running break-down: it ends at once and nothing of it is saved.
    Q_INVOKABLE void cancelBreakDown();
    /// The step editor's text: the top-level step texts, one a line.
    Q_INVOKABLE QString editorText() const;
    /// The step editor handed back text: rewrites the steps by it and saves; nothing while it
    /// breaks a cap (StepListModel::editorError).
    Q_INVOKABLE void applyEditorText(const QString &text);
    /// "开始专注模式": focus mode for this task above this screen.
    Q_INVOKABLE void startFocus();
    /// "直接完成": closes the screen, then completes the task.
    Q_INVOKABLE void completeNow();
    /// Back: closes the screen; 100 ms later the focus task is cleared.
    Q_INVOKABLE void back();

    /// The editor's rule: trimmed non-blank lines become new steps that keep the tick of the
    /// first old step with exactly that text; ids and nesting are dropped.
    static SubtaskList rewriteSteps(const std::optional<SubtaskList> &old, const QString &text);

Q_SIGNALS:
    void todoIdChanged();
    void changed();
    void decomposingChanged();
    void runnerChanged();
    void bufferChanged();

protected:
    void attachStore(TodoController *store) override;

private:
    void refresh();
    void save();
    SubtaskList *topLevel() const;

    qint64 m_todoId = -1;
    TodoPtr m_todo;
    int m_total = 0;
    int m_done = 0;
    /// A drag has moved rows that are not saved yet.
    bool m_previewing = false;
    StepListModel m_steps;
    QPointer<DecompositionRunner> m_runner;
    /// Shown while no break-down of this task ran.
    TextBuffer m_emptyBuffer;
};

} // namespace quendra
