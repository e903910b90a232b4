/*
 * Splits the store's tasks into three row models and turns gestures on rows into store calls. The
 * store's changed signal leads to rebuild, which refills the models; the actions alter the shared
 * task records and then notify, so the rows follow by the same path. A drag calls previewMove for
 * its moves and commitOrder once at the drop, and in between m_previewSection makes rebuild leave
 * that section alone. The current row is kept as an id, so it survives re-sorting.
 */
#include "task_list_state.h"

#include "controllers/todo_controller.h"

#include <algorithm>

namespace quendra {

TaskListState::TaskListState(QObject *parent)
    : TaskListState(nullptr, parent)
{ }

TaskListState::TaskListState(TodoController *store, QObject *parent)
    : TodoStoreState(parent)
{
    setStore(store);
}

void TaskListState::attachStore(TodoController *store)
{
    if (store)
        connect(store->todosModel(), &ObservableList::changed, this, &TaskListState::rebuild);
    // Needed for a null store too: with no m_store, rebuild works from an empty list and clears
    // the rows.
    rebuild();
}

TaskListState::Sections TaskListState::buildSections(const TodoList &todos)
{
    Sections s;
    for (const TodoPtr &todo : todos) {
        // Completion is tested first, so a completed task with status 1 is not listed under
        // "later". An open task with a status other than 0 or 1 lands in no section.
        if (todo->isCompleted())
            s.completed.append(todo);
        else if (todo->effectiveStatus() == 1)
            s.later.append(todo);
        // A task the backend has not stored yet cannot be reordered or sent: never under "now".
        else if (todo->effectiveStatus() == 0 && todo->id)
            s.now.append(todo);
    }
    const auto byIndex = [](const TodoPtr &a, const TodoPtr &b) { return a->index.value_or(0) > b->index.value_or(0); };
    std::stable_sort(s.now.begin(), s.now.end(), byIndex);
    std::stable_sort(s.later.begin(), s.later.end(), byIndex);
    // Dereferences completeTime, which relies on isCompleted being true only for tasks that have
    // one.
    std::stable_sort(s.completed.begin(), s.completed.end(),
        [](const TodoPtr &a, const TodoPtr &b) { return *b->completeTime < *a->completeTime; });
    return s;
}

QList<QPair<qint64, int>> TaskListState::indexBody(const TodoList &section)
{
    QList<QPair<qint64, int>> body;
    const int n = int(section.size());
    // Ids 7, 8, 9 from top to bottom give (9, 0), (8, 1), (7, 2). If the middle row had no id, the
    // result would be (9, 0), (7, 2): a skipped row still uses up its number.
    for (int i = n - 1; i >= 0; --i) {
        if (section.at(i)->id)
            body.append({ *section.at(i)->id, n - 1 - i });
    }
    return body;
}

void TaskListState::rebuild()
{
    const Sections s = buildSections(m_store ? m_store->todos() : TodoList());
    // The section being dragged keeps its rows' order until the drop.
    if (m_previewSection != Now)
        m_now.setRows(s.now);
    if (m_previewSection != Later)
        m_later.setRows(s.later);
    m_completed.setRows(s.completed);
    // Checked after setRows, because openIds reads the rows just set.
    if (m_currentId && !openIds().contains(*m_currentId))
        setCurrentId(std::nullopt);
}

QList<qint64> TaskListState::openIds() const
{
    QList<qint64> ids;
    for (const TodoList *rows : { &m_now.rows(), &m_later.rows() }) {
        for (const TodoPtr &todo : *rows) {
            if (todo->id)
                ids.append(*todo->id);
        }
    }
    return ids;
}

void TaskListState::setCurrentId(std::optional<qint64> id)
{
    if (id == m_currentId)
        return;
    m_currentId = id;
    Q_EMIT currentIdChanged();
}

void TaskListState::moveCurrent(int step)
{
    const QList<qint64> ids = openIds();
    if (ids.isEmpty() || step == 0)
        return;
    // With three ids and the last one current, step 1 clamps 3 back to 2, and setCurrentId then
    // sees the same id and stays silent. With none current, step -1 picks 2. An id that is no
    // longer listed counts as none.
    const qsizetype at = m_currentId ? ids.indexOf(*m_currentId) : -1;
    qsizetype next = 0;
    if (at < 0)
        next = step > 0 ? 0 : ids.size() - 1;
    else
        next = std::clamp<qsizetype>(at + step, 0, ids.size() - 1);
    setCurrentId(ids.at(next));
}

TaskSectionModel *TaskListState::model(int section)
{
    switch (section) {
    case Now:
        return &m_now;
    case Later:
        return &m_later;
    default:
        return nullptr; // completed rows do not move
    }
}

void TaskListState::reorder(int section, int oldIndex, int newIndex)
{
    TaskSectionModel *rows = model(section);
    if (!rows)
        return;
    // The drop position counts the dragged row still in place.
    const int to = oldIndex < newIndex ? newIndex - 1 : newIndex;
    // In a section of three, dropping row 0 at 3 gives 2, the last row, and dropping row 2 at 0
    // gives 0. The inner max keeps clamp's upper bound from falling below its lower one when the
    // section is empty.
    rows->moveRow(oldIndex, std::clamp(to, 0, std::max(0, int(rows->rows().size()) - 1)));
    commitOrder(section);
}

bool TaskListState::previewMove(int section, int from, int to)
{
    TaskSectionModel *rows = model(section);
    // Here to counts after the removal, unlike newIndex in reorder, so it is passed on unchanged.
    // Only a move that happened marks the section as previewed.
    const bool moved = rows && rows->moveRow(from, to);
    if (moved)
        m_previewSection = section;
    return moved;
}

void TaskListState::commitOrder(int section)
{
    // Remembered and cleared before anything can return or rebuild; a mark left set would make
    // rebuild skip this section from then on.
    const bool wasPreviewing = m_previewSection == section;
    m_previewSection = -1;
    TaskSectionModel *rows = model(section);
    if (!rows || !m_store)
        return;
    // A copy, because notifyChanged below leads to rebuild, which sets the model's rows again
    // while this order is still needed for the update body.
    const TodoList shown = rows->rows();
    if (wasPreviewing) {
        // Tasks that joined or left the section during the drag win over the drag.
        const Sections s = buildSections(m_store->todos());
        const TodoList &current = section == Now ? s.now : s.later;
        // contains compares pointers, so a record replaced by a new object with the same id also
        // counts as a change and drops the dragged order.
        const bool sameTasks = current.size() == shown.size()
            && std::all_of(shown.begin(), shown.end(), [&current](const TodoPtr &t) { return current.contains(t); });
        if (!sameTasks) {
            rebuild();
            return;
        }
    }
    // Uses the numbering of indexBody, so local indices agree with the body sent: of three rows
    // the top one gets 2 and the bottom one 0.
    const int n = int(shown.size());
    for (int i = 0; i < n; ++i) {
        const std::optional<qint64> id = shown.at(i)->id;
        const auto &all = m_store->todos();
        const auto it = std::find_if(all.begin(), all.end(), [&id](const TodoPtr &t) { return t->id == id; });
        if (it != all.end())
            (*it)->index = n - 1 - i;
    }
    // Must follow the loop: the rebuild it sets off sorts by the new indices and so leaves the
    // rows where the drop put them.
    m_store->todosModel()->notifyChanged();
    m_store->updateIndex(indexBody(shown));
}

void TaskListState::completeAt(int section, int row)
{
    TaskSectionModel *rows = model(section);
    // at gives null for a row out of range and model gives null for the completed section, so both
    // stop at the check below.
    const TodoPtr todo = rows ? rows->at(row) : nullptr;
    if (!todo || !m_store)
        return;
    // Stamps the completion time before its first wait, so the row can leave at once.
    m_store->CompeleteTask(todo);
    m_store->todosModel()->notifyChanged();
}

void TaskListState::toggleLaterAt(int section, int row)
{
    TaskSectionModel *rows = model(section);
    const TodoPtr todo = rows ? rows->at(row) : nullptr;
    if (!todo || !m_store)
        return;
    // Set before the call, so the record handed to updateTodo already carries the new status.
    todo->status = todo->effectiveStatus() == 0 ? 1 : 0;
    m_store->updateTodo(todo);
    // The row goes now; a refused update keeps the local status until the next snapshot.
    m_store->todosModel()->notifyChanged();
}

void TaskListState::refresh()
{
    if (m_refreshing)
        return;
    runRefresh();
}

QCoro::Task<> TaskListState::runRefresh()
{
    // The page may be destroyed while the fetch is awaited, so self has to be checked before any
    // member is touched again.
    QPointer<TaskListState> self(this);
    m_refreshing = true;
    Q_EMIT refreshingChanged();
    if (m_store)
        co_await m_store->fetchAllTodos();
    if (!self)
        co_return;
    m_refreshing = false;
    Q_EMIT refreshingChanged();
}

} // namespace quendra
