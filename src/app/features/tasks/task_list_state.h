#pragma once

#include "task_section_model.h"
#include "todo.h"
#include "todo_store_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace quendra {

class TodoController;

/// The task list page's state: the now / later / completed sections built from the task store's
/// `todos`, reordering by drag, and the sideways swipes.
class TaskListState : public quendra::TodoStoreState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendra::TaskSectionModel *nowTasks READ nowTasks CONSTANT)
    Q_PROPERTY(quendra::TaskSectionModel *laterTasks READ laterTasks CONSTANT)
    Q_PROPERTY(quendra::TaskSectionModel *completedTasks READ completedTasks CONSTANT)
    /// A pull-to-refresh fetch is running.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    /// The id of the row the arrow keys rest on (now, then later), or null for none.
    Q_PROPERTY(QVariant currentId READ currentId NOTIFY currentIdChanged)

public:
    enum Section { Now, Later, Completed };
    Q_ENUM(Section)

    struct Sections
    {
        TodoList now;
        TodoList later;
        TodoList completed;
    };

    explicit TaskListState(QObject *parent = nullptr);
    explicit TaskListState(TodoController *store, QObject *parent = nullptr);

    /// The three sections of todos: open tasks with an id and status 0 (or none) under "now",
    /// open tasks with status 1 under "later", both by index descending (missing as 0), and
    /// completed tasks newest first.
    static Sections buildSections(const TodoList &todos);
    /// The index update body for a section as shown: the bottom task gets 0, entries from the
    /// bottom task up (tasks without id are left out).
    static QList<QPair<qint64, int>> indexBody(const TodoList &section);

    TaskSectionModel *nowTasks() { return &m_now; }
    TaskSectionModel *laterTasks() { return &m_later; }
    TaskSectionModel *completedTasks() { return &m_completed; }
    bool refreshing() const { return m_refreshing; }
    QVariant currentId() const { return m_currentId ? QVariant(*m_currentId) : QVariant(); }

    /// Drops the row at oldIndex at newIndex, counted before the removal (as a list reports a
    /// drop), then writes the section's indices and sends them.
    Q_INVOKABLE void reorder(int section, int oldIndex, int newIndex);
    /// Moves a row while it is dragged; nothing is written until commitOrder.
    Q_INVOKABLE bool previewMove(int section, int from, int to);
    /// Gives the section's tasks indices in the order shown (top = largest) and sends them.
    Q_INVOKABLE void commitOrder(int section);
    /// Swipe right: completes the task of that row.
    Q_INVOKABLE void completeAt(int section, int row);
    /// Swipe left: moves the task between now and later.
    Q_INVOKABLE void toggleLaterAt(int section, int row);
    /// Pull to refresh: fetches a fresh snapshot; refreshing stays true until it has answered.
    Q_INVOKABLE void refresh();
    /// Moves the current row by step through the open tasks (now, then later), stopping at the
    /// ends; from no current row Down starts at the top and Up at the bottom.
    Q_INVOKABLE void moveCurrent(int step);

Q_SIGNALS:
    void refreshingChanged();
    void currentIdChanged();

protected:
    void attachStore(TodoController *store) override;

private:
    void rebuild();
    TaskSectionModel *model(int section);
    QList<qint64> openIds() const;
    void setCurrentId(std::optional<qint64> id);
    QCoro::Task<> runRefresh();

    TaskSectionModel m_now;
    TaskSectionModel m_later;
    TaskSectionModel m_completed;
    bool m_refreshing = false;
    std::optional<qint64> m_currentId;
    /// The section whose rows a drag has moved without saving, or -1.
    int m_previewSection = -1;
};

} // namespace quendra
