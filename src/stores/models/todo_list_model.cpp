/*
 * Keeps the list of shared task records and changes it while preserving record identity, since
 * others hold pointers to the same objects. syncTo first writes fresh values into the records
 * already held, matched by id, and then brings the rows into line by pointer. Position-based and
 * predicate-based edits announce their own rows.
 */
#include "todo_list_model.h"

namespace quendra {

int TodoListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

TodoPtr TodoListModel::findById(qint64 id) const
{
    const int row = indexOfId(id);
    return row < 0 ? nullptr : m_items.at(row);
}

int TodoListModel::indexOfId(qint64 id) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        // A task whose id is unset never equals a number, so it cannot be found here.
        if (m_items.at(i)->id == id)
            return i;
    }
    return -1;
}

void TodoListModel::replaceAll(TodoList items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

namespace {

// Steps take the new values in place where the step at the same place says the same: a focus
// session holds its monster's step.
void mergeSteps(std::optional<SubtaskList> &kept, const std::optional<SubtaskList> &fresh)
{
    // With either side missing there is nothing to pair up, so the fresh value wins, even when it
    // is unset.
    if (!kept || !fresh) {
        kept = fresh;
        return;
    }
    SubtaskList merged;
    merged.reserve(fresh->size());
    for (qsizetype i = 0; i < fresh->size(); ++i) {
        const SubtaskPtr &step = fresh->at(i);
        // Pairing is by position and text: kept A, B against fresh A, C, B reuses only A, since B
        // now sits at another place.
        if (i < kept->size() && kept->at(i)->content == step->content) {
            const SubtaskPtr &same = kept->at(i);
            std::optional<SubtaskList> nested = same->subtasks;
            mergeSteps(nested, step->subtasks);
            same->id = step->id;
            same->isComplete = step->isComplete;
            same->subtasks = std::move(nested);
            merged.append(same);
        } else {
            merged.append(step);
        }
    }
    kept = std::move(merged);
}

} // namespace

void TodoListModel::syncTo(const TodoList &items)
{
    // Tasks without an id are left out, so they cannot be matched and their records are not
    // reused.
    QHash<qint64, TodoPtr> held;
    for (const TodoPtr &todo : std::as_const(m_items)) {
        if (todo->id)
            held.insert(*todo->id, todo);
    }
    TodoList wanted;
    wanted.reserve(items.size());
    for (const TodoPtr &fresh : items) {
        // take() uses up the match: if an id comes twice, the second task keeps its own record and
        // no pointer lands in the list twice.
        const TodoPtr same = fresh->id ? held.take(*fresh->id) : nullptr;
        if (!same) {
            wanted.append(fresh);
            continue;
        }
        // The assignment below overwrites every field, so the old step objects are set aside first
        // for mergeSteps to reuse.
        std::optional<SubtaskList> steps = std::move(same->subtasks);
        *same = *fresh;
        same->subtasks = std::move(steps);
        mergeSteps(same->subtasks, fresh->subtasks);
        wanted.append(same);
    }
    // Into an empty list (a first load, another account) one reset says it all; row by row would
    // wake every watcher once per task.
    if (m_items.isEmpty() || wanted.isEmpty()) {
        replaceAll(wanted);
        return;
    }
    // The key is the record's address, which survived the update above for each matched task.
    syncRows(m_items, wanted, [](const TodoPtr &todo) { return todo.get(); });
}

void TodoListModel::remapId(qint64 from, qint64 to)
{
    const int row = indexOfId(from);
    if (row < 0)
        return;
    m_items.at(row)->id = to;
    Q_EMIT dataChanged(index(row), index(row));
    Q_EMIT changed();
}

void TodoListModel::append(const TodoList &items)
{
    if (items.isEmpty())
        return;
    // The last row is inclusive: 2 tasks added to 3 fill rows 3 to 4. An empty batch would give a
    // last row before the first, hence the early return.
    beginInsertRows({}, int(m_items.size()), int(m_items.size() + items.size() - 1));
    m_items.append(items);
    endInsertRows();
}

void TodoListModel::replaceAt(int row, TodoPtr todo)
{
    if (row < 0 || row >= m_items.size())
        return;
    m_items[row] = std::move(todo);
    Q_EMIT dataChanged(index(row), index(row));
    Q_EMIT changed();
}

int TodoListModel::removeIf(const std::function<bool(const TodoPtr &)> &pred)
{
    int removed = 0;
    // Going backwards keeps the rows still to be visited at their numbers after a removal.
    for (int i = int(m_items.size()) - 1; i >= 0; --i) {
        if (!pred(m_items.at(i)))
            continue;
        beginRemoveRows({}, i, i);
        m_items.removeAt(i);
        endRemoveRows();
        ++removed;
    }
    return removed;
}

} // namespace quendra
