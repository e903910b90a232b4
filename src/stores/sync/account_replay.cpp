/*
 * Replays journal entries onto an account state, one operation at a time. apply picks the handler
 * by the entry's op; handlers take their data from the backend's answer where they accept one and
 * from the entry's body otherwise. Ids taken from the entry go through the resolver, so one entry
 * fits a state with local ids as well as one with the server's. Task records are held by pointer
 * and may be shared between states, so a state that must stay independent has to be made with
 * deepCopy first.
 */
#include "account_replay.h"

#include "json_reader.h"
#include "log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quendra::replay {

namespace {

// A body of 12 does not parse as a document here, so it is wrapped as [12] and its single element
// is returned. Empty or broken text gives a null value, which toObject and toArray turn into an
// empty object or array.
QJsonValue parse(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::NoError)
        return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    // Bare numbers and strings (points, a focus id, the self-description).
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + text + "]");
    return wrapped.isArray() && wrapped.array().size() == 1 ? wrapped.array().first() : QJsonValue();
}

// Creates a default user when the state has none, so that points, focus, tips and description have
// somewhere to go.
User &userOf(MyDataResponse &state)
{
    if (!state.user)
        state.user = User();
    return *state.user;
}

// Tasks are stored as pointers and the other records as values. The constexpr test is needed
// because each access compiles for one of the two kinds only. An id that is not in the list
// removes nothing.
template <typename List, typename Id> void removeById(List &list, Id id)
{
    list.removeIf([id](const auto &record) {
        if constexpr (std::is_same_v<std::decay_t<decltype(record)>, TodoPtr>)
            return record->id == id;
        else
            return record.id == id;
    });
}

// Pairs the record at position i of the body with the local id at the same position. With two
// local ids, i = 2 gives 0.
qint64 idAt(const JournalEntry &entry, qsizetype i, const IdResolver &resolve)
{
    return i < entry.localIds.size() ? resolve(entry.localIds.at(i)) : 0;
}

void applyCreateTodos(
    MyDataResponse &state, const JournalEntry &entry, const IdResolver &resolve, const QByteArray *answer)
{
    // The answer's records already carry their own ids, so they are taken unresolved. Returning
    // here keeps the body's copies of the same tasks from being added as well.
    if (answer) {
        state.items.append(json::listFrom(parse(*answer), &Todo::fromJson));
        return;
    }
    const QJsonArray array = parse(entry.body).toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        TodoPtr todo = Todo::fromJson(array.at(i).toObject());
        todo->id = idAt(entry, i, resolve);
        state.items.append(todo);
    }
}

void applyUpdateTodo(MyDataResponse &state, const JournalEntry &entry, const IdResolver &resolve)
{
    const qint64 id = resolve(entry.target.value_or(0));
    for (TodoPtr &todo : state.items) {
        if (todo->id != id)
            continue;
        // Puts a new record in the list instead of editing the old one, so other holders of the
        // old pointer see no change. The id is set again because the body may hold a different
        // one.
        todo = Todo::fromJson(parse(entry.body).toObject());
        todo->id = id;
        return;
    }
}

void applyIndices(MyDataResponse &state, const JournalEntry &entry, const IdResolver &resolve)
{
    const QJsonObject indices = parse(entry.body).toObject();
    // The body maps ids to places: {"7": 2} gives task 7 the index 2. Ids without a task are
    // skipped. This writes into the record itself, so every state sharing that record sees the new
    // index.
    for (auto it = indices.begin(); it != indices.end(); ++it) {
        if (TodoPtr todo = findTodo(state, resolve(it.key().toLongLong())))
            todo->index = it.value().toInt();
    }
}

void applyRewardItem(
    MyDataResponse &state, const JournalEntry &entry, const IdResolver &resolve, const QByteArray *answer)
{
    RewardItem item = RewardItem::fromJson(parse(answer ? *answer : entry.body).toObject());
    if (!answer)
        item.id = idAt(entry, 0, resolve);
    state.rewardItems.append(item);
}

void applyPool(MyDataResponse &state, const JournalEntry &entry, const QByteArray *answer)
{
    const RewardPool pool = RewardPool::fromJson(parse(answer ? *answer : entry.body).toObject());
    // Works on the first pool only. An existing pool gets its rewards replaced as a whole but
    // keeps its id unless the answer brings one; with no pool yet, the parsed one is added as it
    // stands.
    if (state.rewardPools.isEmpty()) {
        state.rewardPools.append(pool);
        return;
    }
    state.rewardPools.first().rewards = pool.rewards;
    if (answer && pool.id)
        state.rewardPools.first().id = pool.id;
}

void applyAddTemplate(
    MyDataResponse &state, const JournalEntry &entry, const IdResolver &resolve, const QByteArray *answer)
{
    // An empty answer counts as confirmation without data, so the body is used. The id then comes
    // from the entry, as it does when the answer has no id.
    const QJsonObject object = parse(answer && !answer->isEmpty() ? *answer : entry.body).toObject();
    TodoTemplate t = TodoTemplate::fromJson(object);
    if (!answer || !t.id)
        t.id = idAt(entry, 0, resolve);
    state.todoTemplates.append(t);
    std::stable_sort(state.todoTemplates.begin(), state.todoTemplates.end(), &TodoTemplate::indexLess);
}

void applyUpdateTemplate(MyDataResponse &state, const JournalEntry &entry, const IdResolver &resolve)
{
    const qint64 id = resolve(entry.target.value_or(0));
    for (TodoTemplate &t : state.todoTemplates) {
        if (t.id != id)
            continue;
        const std::optional<int> place = t.index;
        t = TodoTemplate::fromJson(parse(entry.body).toObject());
        t.id = id;
        // The backend keeps the place of a template sent without one.
        if (!t.index)
            t.index = place;
        break;
    }
    // The new index may move the template, so the list is sorted again; the stable sort leaves
    // templates that compare equal in their current order.
    std::stable_sort(state.todoTemplates.begin(), state.todoTemplates.end(), &TodoTemplate::indexLess);
}

void applyTemplateOrder(MyDataResponse &state, const JournalEntry &entry, const IdResolver &resolve)
{
    const QJsonArray ids = parse(entry.body).toArray();
    // A template's position in the body becomes its index: [9, 4] gives template 9 index 0 and
    // template 4 index 1. Templates the body does not name keep their old index.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const qint64 id = resolve(qint64(ids.at(i).toDouble()));
        for (TodoTemplate &t : state.todoTemplates) {
            if (t.id == id)
                t.index = int(i);
        }
    }
    std::stable_sort(state.todoTemplates.begin(), state.todoTemplates.end(), &TodoTemplate::indexLess);
}

} // namespace

TodoPtr findTodo(const MyDataResponse &state, qint64 id)
{
    for (const TodoPtr &todo : state.items) {
        if (todo->id == id)
            return todo;
    }
    return nullptr;
}

MyDataResponse deepCopy(const MyDataResponse &state)
{
    // Copying the state copies the task pointers, not the tasks, so each one is replaced by a
    // clone afterwards.
    MyDataResponse copy = state;
    for (TodoPtr &todo : copy.items)
        todo = todo->clone();
    return copy;
}

// A missing target is resolved as 0. The answer may be null, which means that the change is
// replayed from the entry alone.
void apply(MyDataResponse &state, const JournalEntry &entry, const IdResolver &resolve, const QByteArray *answer)
{
    try {
        switch (entry.op) {
        case JournalOp::createTodos:
            applyCreateTodos(state, entry, resolve, answer);
            break;
        case JournalOp::updateTodo:
            applyUpdateTodo(state, entry, resolve);
            break;
        case JournalOp::deleteTodo:
            removeById(state.items, resolve(entry.target.value_or(0)));
            break;
        case JournalOp::updateIndex:
            applyIndices(state, entry, resolve);
            break;
        case JournalOp::setFocus: {
            const qint64 id = qint64(parse(entry.body).toDouble(-1));
            // Negative values bypass the resolver and are stored as they are; a body that is not a
            // number counts as -1.
            userOf(state).focusItemId = id < 0 ? id : resolve(id);
            break;
        }
        case JournalOp::addPoints:
        case JournalOp::deductPoints: {
            if (answer) {
                // The answer is the new balance and replaces the old one, while the body is an
                // amount to add or subtract. From 10 points, deducting 5 without an answer leaves
                // 5; an answer of 12 sets 12.
                userOf(state).points = answer->trimmed().toLongLong();
                break;
            }
            const qint64 amount = qint64(parse(entry.body).toDouble());
            userOf(state).points += entry.op == JournalOp::addPoints ? amount : -amount;
            break;
        }
        case JournalOp::createRewardItem:
            applyRewardItem(state, entry, resolve, answer);
            break;
        case JournalOp::deleteRewardItem:
            removeById(state.rewardItems, resolve(entry.target.value_or(0)));
            break;
        case JournalOp::setRewardPool:
            applyPool(state, entry, answer);
            break;
        case JournalOp::setTips:
            userOf(state).tips = json::listFrom(parse(answer ? *answer : entry.body), &Tip::fromJson);
            break;
        case JournalOp::addTemplate:
            applyAddTemplate(state, entry, resolve, answer);
            break;
        case JournalOp::updateTemplate:
            applyUpdateTemplate(state, entry, resolve);
            break;
        case JournalOp::deleteTemplate:
            removeById(state.todoTemplates, resolve(entry.target.value_or(0)));
            break;
        case JournalOp::reorderTemplates:
            applyTemplateOrder(state, entry, resolve);
            break;
        case JournalOp::updateUserDescription:
            userOf(state).description = parse(entry.body).toString();
            break;
        }
    } catch (const std::exception &error) {
        // An entry this version cannot read changes nothing on screen; it is still sent.
        logLine(u"Change journal: could not replay a change: "_s + QString::fromUtf8(error.what()));
    }
}

} // namespace quendra::replay
