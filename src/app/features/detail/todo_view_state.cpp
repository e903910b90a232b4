/*
 * Presents one task of the store and edits its steps. refresh() looks the task up by id, recounts
 * the steps and fills the step model; it runs after a store change, an id change and a save. The
 * step actions change the list inside the held record through topLevel() and then call save(),
 * which hands the record to the store and refreshes. A drag moves only the model's rows until
 * commitOrder() copies their order into the record.
 */
#include "todo_view_state.h"

#include "controllers/todo_controller.h"
#include "features/tasks/todo_common.h"
#include "navigation/navigator.h"
#include "platform/clock.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// A free function with its guarded pointer taken by value, so the wait can outlast the screen; the
// store is tested again afterwards because it may have gone too.
QCoro::Task<> clearFocusSoon(QPointer<TodoController> store)
{
    co_await Clock::instance().sleep(100);
    if (store)
        store->setFocusTodo(-1);
}

} // namespace

TodoViewState::TodoViewState(QObject *parent)
    : TodoViewState(nullptr, parent)
{ }

TodoViewState::TodoViewState(TodoController *store, QObject *parent)
    : TodoStoreState(parent)
{
    setStore(store);
}

void TodoViewState::attachStore(TodoController *store)
{
    if (store) {
        connect(store->todosModel(), &ObservableList::changed, this, &TodoViewState::refresh);
        connect(store, &TodoController::isDecomposingChanged, this, &TodoViewState::decomposingChanged);
    }
    refresh();
    Q_EMIT decomposingChanged();
}

void TodoViewState::setTodoId(qint64 id)
{
    if (m_todoId == id)
        return;
    m_todoId = id;
    Q_EMIT todoIdChanged();
    // buffer() compares the runner's task id with this one, so a new id can switch between the
    // runner's buffer and the empty one.
    Q_EMIT bufferChanged();
    refresh();
}

DecompositionRunner *TodoViewState::runner() const
{
    return m_runner;
}

void TodoViewState::setRunner(DecompositionRunner *runner)
{
    if (m_runner == runner)
        return;
    // Without this, the old runner's later task changes would still announce a buffer change here.
    if (m_runner)
        disconnect(m_runner, nullptr, this, nullptr);
    m_runner = runner;
    if (m_runner)
        connect(m_runner, &DecompositionRunner::todoIdChanged, this, &TodoViewState::bufferChanged);
    Q_EMIT runnerChanged();
    Q_EMIT bufferChanged();
}

TextBuffer *TodoViewState::buffer()
{
    return m_runner && m_runner->todoId() == m_todoId ? m_runner->buffer() : &m_emptyBuffer;
}

QString TodoViewState::name() const
{
    return m_todo ? m_todo->name.value_or(QString()) : QString();
}

QString TodoViewState::content() const
{
    return m_todo ? m_todo->content.value_or(QString()) : QString();
}

QColor TodoViewState::taskColor() const
{
    return colorFromString(m_todo ? m_todo->color : std::nullopt);
}

bool TodoViewState::decomposing() const
{
    return m_store && m_store->isDecomposing();
}

void TodoViewState::refresh()
{
    m_todo = m_store ? m_store->findById(m_todoId) : nullptr;
    const SubtaskList *steps = topLevel();
    m_total = steps ? int(steps->size()) : 0;
    m_done = steps ? int(std::count_if(steps->begin(), steps->end(), [](const SubtaskPtr &s) { return s->isComplete; }))
                   : 0;
    // Rows being dragged keep their order until the drop.
    if (!m_previewing)
        m_steps.setRows(steps ? *steps : SubtaskList());
    Q_EMIT changed();
}

SubtaskList *TodoViewState::topLevel() const
{
    // Points into the optional inside m_todo, so it holds only until the task or its list is
    // replaced. Null means no task or no list; an existing empty list is not null.
    return m_todo && m_todo->subtasks ? &*m_todo->subtasks : nullptr;
}

void TodoViewState::save()
{
    if (m_store && m_todo)
        m_store->updateTodo(m_todo);
    // The change shows at once; the store publishes again once the backend has it.
    refresh();
}

void TodoViewState::toggleStep(int row)
{
    SubtaskList *steps = topLevel();
    if (!steps || row < 0 || row >= steps->size())
        return;
    // Keeps its own reference, because save() looks the task up again and steps must not be used
    // after that.
    const SubtaskPtr step = steps->at(row);
    step->isComplete = !step->isComplete;
    save();
    if (step->isComplete && m_store) {
        SmallReward reward;
        reward.isShowPointAnimation = false;
        reward.min = 1;
        reward.max = 20;
        m_store->smallReward(reward);
    }
}

void TodoViewState::deleteStep(int row)
{
    SubtaskList *steps = topLevel();
    if (!steps || row < 0 || row >= steps->size())
        return;
    steps->removeAt(row);
    save();
}

void TodoViewState::reorder(int oldIndex, int newIndex)
{
    SubtaskList *steps = topLevel();
    if (!steps || oldIndex < 0 || oldIndex >= steps->size())
        return;
    // newIndex counts the dragged row as still in place, so a move down loses one. With four
    // steps, row 0 dropped at 3 becomes 2 and lands between old rows 2 and 3; dropped at 4 it
    // becomes 3, the end. The clamp then keeps the index valid for the list after the removal.
    if (newIndex > oldIndex)
        --newIndex;
    newIndex = std::clamp(newIndex, 0, int(steps->size()) - 1);
    const SubtaskPtr step = steps->takeAt(oldIndex);
    steps->insert(newIndex, step);
    save();
}

bool TodoViewState::previewMove(int from, int to)
{
    const bool moved = m_steps.moveRow(from, to);
    // Stays set after the first successful move, so a refused later one does not let refresh()
    // overwrite the dragged order.
    m_previewing = m_previewing || moved;
    return moved;
}

void TodoViewState::commitOrder()
{
    // Must come first: refresh(), called here or through save(), fills the rows only while no
    // preview is on.
    m_previewing = false;
    SubtaskList *steps = topLevel();
    const SubtaskList &rows = m_steps.rows();
    // The rows must still hold the very steps of the record, only in a new order; a list that
    // changed meanwhile (deleted elsewhere, replaced by a fetch) wins over the drag.
    const bool sameSteps = steps && steps->size() == rows.size()
        && std::all_of(rows.begin(), rows.end(), [steps](const SubtaskPtr &s) { return steps->contains(s); });
    // An order equal to the record's needs no save.
    if (!sameSteps || *steps == rows) {
        refresh();
        return;
    }
    *steps = rows;
    save();
}

void TodoViewState::splitStep(int row)
{
    SubtaskList *steps = topLevel();
    if (!m_runner || !steps || row < 0 || row >= steps->size())
        return;
    m_runner->split(m_todoId, steps->at(row));
}

void TodoViewState::cancelBreakDown()
{
    if (m_runner)
        m_runner->cancel();
}

QString TodoViewState::editorText() const
{
    QStringList lines;
    if (const SubtaskList *steps = topLevel()) {
        // A step without text leaves an empty line, which rewriteSteps() drops when the text comes
        // back.
        for (const SubtaskPtr &step : *steps)
            lines.append(step->content.value_or(QString()));
    }
    return lines.join(u'\n');
}

SubtaskList TodoViewState::rewriteSteps(const std::optional<SubtaskList> &old, const QString &text)
{
    // Old steps "a" (ticked) and "b" (open) with the text "b\n\n a \nc" give b open, a ticked and
    // c open.
    const SubtaskList previous = old.value_or(SubtaskList());
    SubtaskList fresh;
    const QStringList lines = text.split(u'\n');
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // The search starts at the front for each line, so two equal lines both take the tick of
        // the first match.
        const auto match = std::find_if(previous.begin(), previous.end(),
            [&line](const SubtaskPtr &s) { return s->content && *s->content == line; });
        fresh.append(Subtask::make(line, match != previous.end() && (*match)->isComplete));
    }
    return fresh;
}

void TodoViewState::applyEditorText(const QString &text)
{
    if (!m_todo || !StepListModel::editorError(text).isEmpty())
        return;
    m_todo->subtasks = rewriteSteps(m_todo->subtasks, text);
    save();
}

void TodoViewState::startFocus()
{
    // The id travels as a double, which holds whole numbers exactly up to 2^53.
    if (m_todo)
        Navigator::instance().push(u"FocusView"_s, { { u"todoId"_s, double(m_todoId) } });
}

void TodoViewState::completeNow()
{
    const TodoPtr todo = m_todo;
    QPointer<TodoController> store = m_store;
    // This screen may be gone once closed; only locals from here on.
    Navigator::instance().closeTopLayer();
    if (todo && store)
        store->CompeleteTask(todo);
}

void TodoViewState::back()
{
    // Taken before the close, after which this object's members may no longer exist.
    QPointer<TodoController> store = m_store;
    Navigator::instance().closeTopLayer();
    clearFocusSoon(store);
}

} // namespace quendra
