/*
 * Carries out the task card's menu actions and prepares what QML shows or speaks for a task. An
 * action turns the row's handle back into its record and passes a store either a newly built
 * record or template, or just the id, so the row's own record is not altered here. The stores
 * arrive through setStores, which create calls with the registered ones; until then the actions
 * have nothing to send to. Reopening is the one action that waits for the store's answer before
 * its callback runs.
 */
#include "todo_card.h"

#include "controllers/store_registry.h"
#include "controllers/todo_controller.h"
#include "controllers/todo_template_controller.h"
#include "notices/neo_snackbar.h"
#include "text/emoji_title.h"
#include "todo_handle.h"

#include <QJSEngine>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

void callBack(const QJSValue &callback)
{
    // The default callback argument is an undefined value, which is not callable, so QML may leave
    // it out.
    if (callback.isCallable())
        callback.call();
}

// The fields every record built by the menu carries over.
TodoPtr copyCommon(const Todo &todo)
{
    // The completion time is left out on purpose of the callers: both want an open task. status is
    // left out as well, and each caller sets its own.
    auto out = std::make_shared<Todo>();
    out->name = todo.name;
    out->id = todo.id;
    out->content = todo.content;
    out->level = todo.level;
    // Copies the list but not the steps: its entries are pointers, so changing a step through one
    // record shows in the other.
    out->subtasks = todo.subtasks;
    out->createTime = todo.createTime;
    out->owner = todo.owner;
    out->index = todo.index;
    out->color = todo.color;
    return out;
}

} // namespace

TodoCard &TodoCard::instance()
{
    // Never deleted, so the reference stays valid for the whole run and no destructor runs during
    // static teardown.
    static TodoCard *card = new TodoCard;
    return *card;
}

TodoCard *TodoCard::create(QQmlEngine *, QJSEngine *engine)
{
    TodoCard &card = instance();
    // Without this the QML engine would own the singleton and could delete the object that
    // instance() keeps handing out.
    QJSEngine::setObjectOwnership(&card, QJSEngine::CppOwnership);
    // One card serves the whole process, so a later engine replaces an earlier one here.
    card.m_engine = engine;
    auto &stores = StoreRegistry::instance();
    card.setStores(stores.find<TodoController>(), stores.find<TodoTemplateController>());
    return &card;
}

void TodoCard::setStores(TodoController *todos, TodoTemplateController *templates)
{
    m_todos = todos;
    m_templates = templates;
}

QVariantMap TodoCard::split(const QString &name)
{
    const EmojiTitle parts = splitEmojiTitle(name);
    return { { u"emoji"_s, parts.emoji }, { u"title"_s, parts.title } };
}

QVariant TodoCard::handleFor(qint64 id) const
{
    return m_todos ? todoHandle(m_todos->findById(id)) : QVariant();
}

QVariantMap TodoCard::describe(const QVariant &handle)
{
    const TodoPtr todo = todoFromHandle(handle);
    // The same three keys come back without a record, so the menu's conditions do not meet a
    // missing one.
    if (!todo)
        return { { u"hasId"_s, false }, { u"completed"_s, false }, { u"status"_s, 0 } };
    return { { u"hasId"_s, todo->id.has_value() }, { u"completed"_s, todo->isCompleted() },
        { u"status"_s, todo->effectiveStatus() } };
}

QString TodoCard::spokenName(const Todo &todo)
{
    // The dereference is reached only when the trimmed name is not empty, which means a name is
    // present. An open task named " 买菜 " with level 2 and status 1 reads "买菜，难度 2，以后再做".
    const QString name = todo.name.value_or(QString()).trimmed().isEmpty() ? u"未命名"_s : todo.name->trimmed();
    const QString level = todo.level ? u"难度 "_s + QString::number(*todo.level) : u"难度未设置"_s;
    // Completion wins over status, and an open task with a status other than 1 is spoken as "现在做".
    const QString state = todo.isCompleted() ? u"已完成"_s : todo.effectiveStatus() == 1 ? u"以后再做"_s : u"现在做"_s;
    return name + u"，"_s + level + u"，"_s + state;
}

QString TodoCard::spokenName(const QVariant &handle)
{
    const TodoPtr todo = todoFromHandle(handle);
    return todo ? spokenName(*todo) : QString();
}

TodoPtr TodoCard::laterRecord(const Todo &todo)
{
    TodoPtr out = copyCommon(todo);
    out->status = 1;
    return out;
}

TodoPtr TodoCard::reopenedRecord(const Todo &todo)
{
    TodoPtr out = copyCommon(todo);
    // Keeps the old status, so a task completed from "later" returns there and not to "now".
    out->status = todo.status;
    return out;
}

TodoTemplate TodoCard::templateFrom(const Todo &todo)
{
    TodoTemplate t;
    t.name = todo.name;
    t.content = todo.content;
    t.color = todo.color;
    t.level = todo.level;
    if (todo.subtasks) {
        // A step without text becomes an empty entry, so the remaining steps keep their positions.
        for (const SubtaskPtr &step : *todo.subtasks)
            t.subtasks.append(step->content.value_or(QString()));
    }
    return t;
}

void TodoCard::moveToLater(const QVariant &handle)
{
    const TodoPtr todo = todoFromHandle(handle);
    if (!todo || !todo->id || !m_todos)
        return;
    m_todos->updateTodo(laterRecord(*todo));
}

void TodoCard::saveAsTemplate(const QVariant &handle)
{
    const TodoPtr todo = todoFromHandle(handle);
    if (!todo || !todo->id)
        return;
    if (m_templates)
        m_templates->addTemplate(templateFrom(*todo));
    showNeoSnack(u"提示"_s, u"任务已保存为模板"_s, false, true);
}

void TodoCard::deleteTodo(const QVariant &handle, const QJSValue &changeCallback)
{
    const TodoPtr todo = todoFromHandle(handle);
    if (!todo || !todo->id || !m_todos)
        return;
    m_todos->deleteTodo(*todo->id);
    callBack(changeCallback);
}

void TodoCard::toggleTodoCompletion(const QVariant &handle, const QJSValue &changeCallback)
{
    const TodoPtr todo = todoFromHandle(handle);
    if (!todo)
        return;
    toggleThenCall(todo, changeCallback);
}

QCoro::Task<bool> TodoCard::toggleTodoCompletion(TodoPtr todo)
{
    QPointer<TodoController> store = m_todos;
    if (!todo || !store)
        co_return false;
    // Sends a new record, so the completed one stays as it is if the update is refused.
    co_return co_await store->updateTodo(reopenedRecord(*todo));
}

// Both parameters are taken by value because a coroutine keeps them in its frame; references could
// dangle once the caller has returned.
QCoro::Task<> TodoCard::toggleThenCall(TodoPtr todo, QJSValue changeCallback)
{
    // The callback belongs to a screen of this engine; it must not outlive the engine.
    QPointer<QJSEngine> engine = m_engine;
    // The result is not looked at: the callback runs after a refused update or with no store as
    // well.
    co_await toggleTodoCompletion(std::move(todo));
    if (engine)
        callBack(changeCallback);
}

} // namespace quendra
