#pragma once

#include "ai/decomposition_runner.h"
#include "features/tasks/todo_store_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quendra {

class TodoController;

/// The break-down panel's logic: has the runner break the task down (the answer outlives the
/// panel). The store's isDecomposing flag keeps every panel from starting a second one meanwhile.
class BreakButtonState : public quendra::TodoStoreState
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qint64 todoId READ todoId WRITE setTodoId NOTIFY todoIdChanged)
    /// Where break-downs run (`runner: Decompositions`).
    Q_PROPERTY(quendra::DecompositionRunner *runner READ runner WRITE setRunner NOTIFY runnerChanged)
    /// Mirrors the task store's isDecomposing.
    Q_PROPERTY(bool decomposing READ decomposing NOTIFY decomposingChanged)
    /// The chosen granularity, 0 "粗", 1 "标准", 2 "细"; kept in the preferences.
    Q_PROPERTY(int granularity READ granularity WRITE setGranularity NOTIFY granularityChanged)

public:
    explicit BreakButtonState(QObject *parent = nullptr);

    qint64 todoId() const { return m_todoId; }
    void setTodoId(qint64 id);
    DecompositionRunner *runner() const;
    void setRunner(DecompositionRunner *runner);
    bool decomposing() const;
    int granularity() const;
    void setGranularity(int value);

    /// The button's press: starts the decomposition without waiting.
    Q_INVOKABLE void press() { decompose(); }
    /// The whole press sequence; does nothing while a decomposition runs or the task is gone.
    QCoro::Task<> decompose();

Q_SIGNALS:
    void todoIdChanged();
    void runnerChanged();
    void decomposingChanged();
    void granularityChanged();

protected:
    void attachStore(TodoController *store) override;

private:
    qint64 m_todoId = -1;
    QPointer<DecompositionRunner> m_runner;
};

} // namespace quendra
