/*
 * Keeps a list of added flags in step with the positions of the template store's list and runs the
 * actions on that list. Adding turns templates into tasks, asks the task store to create them and
 * sets the flags only after it reports success. A move changes the list and the flags at once,
 * while commitOrder sends the resulting order separately. The sheet's record goes to the template
 * store as an add or an update.
 */
#include "todo_template_state.h"

#include "controllers/todo_controller.h"
#include "controllers/todo_template_controller.h"
#include "notices/neo_snackbar.h"

using namespace Qt::StringLiterals;

namespace quendra {

TodoTemplateState::TodoTemplateState(QObject *parent)
    : TodoStoreState(parent)
    , m_dialog(this)
{ }

void TodoTemplateState::setTemplateStore(TodoTemplateController *store)
{
    if (m_templateStore == store)
        return;
    if (m_templateStore)
        disconnect(m_templateStore->templatesModel(), nullptr, this, nullptr);
    m_templateStore = store;
    if (store) {
        // Before any view redraws from the change, so every row finds its flag.
        connect(store->templatesModel(), &ObservableList::changed, this, &TodoTemplateState::syncAddedStateLength);
    }
    syncAddedStateLength();
    Q_EMIT templateStoreChanged();
}

TemplateListModel *TodoTemplateState::templates() const
{
    return m_templateStore ? m_templateStore->templatesModel() : nullptr;
}

const QList<TodoTemplate> &TodoTemplateState::list() const
{
    // The function returns a reference, so the empty list used without a store has to outlive the
    // call.
    static const QList<TodoTemplate> none;
    return m_templateStore ? m_templateStore->templates() : none;
}

void TodoTemplateState::syncAddedStateLength()
{
    const qsizetype count = list().size();
    if (m_added.size() == count)
        return;
    // Missing positions get false and surplus ones are cut from the end: {true, false} becomes
    // {true, false, false} for three templates and {true} for one.
    QList<bool> flags(count, false);
    for (qsizetype i = 0; i < std::min(count, m_added.size()); ++i)
        flags[i] = m_added.at(i);
    m_added = flags;
    Q_EMIT addedFlagsChanged();
}

void TodoTemplateState::setAdded(int position)
{
    // The list may have shrunk while a request was running, so the position is checked again here.
    // A flag that is already set emits nothing.
    if (position < 0 || position >= m_added.size() || m_added.at(position))
        return;
    m_added[position] = true;
    Q_EMIT addedFlagsChanged();
}

TodoPtr TodoTemplateState::todoFromTemplate(const TodoTemplate &t)
{
    auto todo = std::make_shared<Todo>();
    todo->name = t.name;
    todo->content = t.content;
    todo->level = t.level;
    todo->color = t.color;
    // A template without steps leaves subtasks unset instead of storing an empty list.
    if (!t.subtasks.isEmpty()) {
        SubtaskList steps;
        steps.reserve(t.subtasks.size());
        for (const QString &text : t.subtasks)
            steps.append(Subtask::make(text));
        todo->subtasks = steps;
    }
    return todo;
}

QCoro::Task<> TodoTemplateState::addTemplateAt(int position)
{
    if (position < 0 || position >= list().size())
        co_return;
    // This object or the store can go away during the wait, so both are held through guarded
    // pointers.
    QPointer<TodoTemplateState> self(this);
    QPointer<TodoController> store = m_store;
    bool created = false;
    if (store) {
        auto request = store->createTodo({ todoFromTemplate(list().at(position)) });
        created = co_await request;
    }
    // Without a task store created is still false, so that case ends in the same failure message.
    if (!created) {
        showNeoSnack(u"提示"_s, u"添加任务失败"_s, true);
        co_return;
    }
    if (self)
        self->setAdded(position);
}

QCoro::Task<> TodoTemplateState::addAllTemplates()
{
    // The loop below reads m_added at each list position, so both lengths must match first.
    syncAddedStateLength();
    TodoList todos;
    // Remembers which positions the request covers: flags {true, false, false} give {1, 2}, and
    // those two are marked on success.
    QList<int> positions;
    for (int i = 0; i < list().size(); ++i) {
        if (m_added.at(i))
            continue;
        todos.append(todoFromTemplate(list().at(i)));
        positions.append(i);
    }
    if (todos.isEmpty()) {
        showNeoSnack(u"提示"_s, u"模板都已经添加过了"_s);
        co_return;
    }
    QPointer<TodoTemplateState> self(this);
    QPointer<TodoController> store = m_store;
    bool created = false;
    if (store) {
        auto request = store->createTodo(todos);
        created = co_await request;
    }
    if (!created) {
        showNeoSnack(u"提示"_s, u"一键添加失败"_s, true);
        co_return;
    }
    if (!self)
        co_return;
    for (int position : std::as_const(positions))
        self->setAdded(position);
    showNeoSnack(u"提示"_s, u"已添加"_s + QString::number(todos.size()) + u"个任务"_s, false, true);
}

void TodoTemplateState::moveTemplate(int from, int to)
{
    if (!m_templateStore || from < 0 || to < 0 || from >= m_added.size() || to >= m_added.size() || from == to)
        return;
    m_templateStore->templatesModel()->move(from, to);
    // syncAddedStateLength compares lengths only and would not notice a move, so the flag is moved
    // here. Moving 0 to 2 turns {true, false, false} into {false, false, true}.
    m_added.move(from, to);
    Q_EMIT addedFlagsChanged();
}

void TodoTemplateState::commitOrder()
{
    if (!m_templateStore)
        return;
    QList<qint64> ids;
    for (const TodoTemplate &t : list()) {
        // A template without an id cannot be named in the request and is left out of the order.
        if (t.id)
            ids.append(*t.id);
    }
    m_templateStore->reorderTemplates(ids);
}

void TodoTemplateState::deleteTemplateAt(int position)
{
    // The range test must come before the id test, which reads the list at that position.
    if (!m_templateStore || position < 0 || position >= list().size() || !list().at(position).id)
        return;
    m_templateStore->deleteTemplate(*list().at(position).id);
}

void TodoTemplateState::showTemplateDialog(int position)
{
    // A position outside the list, not just -1, opens the sheet for a new template.
    const bool exists = position >= 0 && position < list().size();
    m_dialog.open(exists ? &list().at(position) : nullptr);
    Q_EMIT templateDialogRequested();
}

void TodoTemplateState::saveTemplateDialog()
{
    if (!m_templateStore || !m_dialog.withinLimits())
        return;
    const TodoTemplate t = m_dialog.buildTemplate();
    if (m_dialog.isNew()) {
        // The extra flag is in place before the store is asked to add. If the list then reports a
        // change without having grown, syncAddedStateLength cuts it off again.
        m_added.append(false);
        Q_EMIT addedFlagsChanged();
        m_templateStore->addTemplate(t);
    } else if (t.id) {
        m_templateStore->updateTemplate(*t.id, t);
    }
}

} // namespace quendra
