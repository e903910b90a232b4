/*
 * Reads, writes and applies the set of changes that brings a copy of an account up to a sequence
 * number. read() checks the document and throws on a wrong form; writeJson() produces the same
 * keys. applyTo() merges the three record lists by id through one template, and replaces the user
 * and the pools only where they are set. toSnapshot() applies the changes to an empty snapshot,
 * which turns a full answer into a whole account.
 */
#include "account_changes.h"

#include "json_reader.h"
#include "json_writer.h"

#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// A missing or null list counts as empty; a value of another kind is left to the json helpers to
// judge.
QList<qint64> readIds(const QJsonObject &json, QLatin1String key)
{
    QList<qint64> ids;
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return ids;
    const QJsonArray array = json::asArray(value, key);
    ids.reserve(array.size());
    for (const QJsonValue element : array)
        ids.append(json::toInt(element, key));
    return ids;
}

void writeIds(JsonWriter &w, QStringView key, const QList<qint64> &ids)
{
    w.key(key).beginArray();
    for (qint64 id : ids)
        w.value(id);
    w.endArray();
}

// Replaces the records with a changed one's id where they stand, appends new ones and drops the
// deleted: rows on screen keep their places.
template <typename T, typename IdOf, typename Copy>
void merge(QList<T> &records, const QList<T> &changed, const QList<qint64> &deleted, IdOf idOf, Copy copy)
{
    // Deletions run before the changes, so an id named in both lists ends up present, appended at
    // the end.
    if (!deleted.isEmpty()) {
        const QSet<qint64> gone(deleted.begin(), deleted.end());
        records.removeIf([&](const T &record) {
            const std::optional<qint64> id = idOf(record);
            // Records without an id cannot be named by a deletion and stay.
            return id && gone.contains(*id);
        });
    }
    if (changed.isEmpty())
        return;
    // Maps each id to its index. It is built after the removal, which would have shifted the
    // indexes.
    QHash<qint64, qsizetype> at;
    at.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (const std::optional<qint64> id = idOf(records.at(i)))
            at.insert(*id, i);
    }
    for (const T &record : changed) {
        const std::optional<qint64> id = idOf(record);
        const auto found = id ? at.constFind(*id) : at.constEnd();
        if (found != at.constEnd()) {
            records[*found] = copy(record);
        } else {
            // Noted before the append, while size() is still the index the record will get; a
            // second change with this id then replaces it instead of adding a duplicate.
            if (id)
                at.insert(*id, records.size());
            records.append(copy(record));
        }
    }
}

std::optional<qint64> todoId(const TodoPtr &todo)
{
    return todo ? todo->id : std::nullopt;
}

// Tasks are shared pointers edited in place, so the state gets its own clone and later edits do
// not reach back into these changes.
TodoPtr copyTodo(const TodoPtr &todo)
{
    return todo ? todo->clone() : todo;
}

template <typename T> std::optional<qint64> recordId(const T &record)
{
    return record.id;
}

// The counterpart of copyTodo for records held by value, where returning the record already copies
// it.
template <typename T> T same(const T &record)
{
    return record;
}

} // namespace

AccountChanges AccountChanges::read(const QJsonObject &json)
{
    AccountChanges changes;
    changes.seq = json::reqInt(json, "seq"_L1);
    if (changes.seq < 0)
        throw JsonFormatError(u"\"seq\" must not be negative"_s);
    changes.full = json::reqBool(json, "full"_L1);
    changes.items = json::optList(json, "items"_L1, &Todo::fromJson).value_or(TodoList());
    changes.deletedItemIds = readIds(json, "deletedItemIds"_L1);
    const QJsonValue user = json.value(u"user");
    if (!user.isUndefined() && !user.isNull())
        changes.user = User::fromJson(json::asObject(user, u"user"));
    changes.rewardItems = json::optList(json, "rewardItems"_L1, &RewardItem::fromJson).value_or(QList<RewardItem>());
    changes.deletedRewardItemIds = readIds(json, "deletedRewardItemIds"_L1);
    // Stays optional, unlike the lists around it: an unset pool means unchanged, while an empty
    // one replaces the old pool with nothing.
    changes.rewardPools = json::optList(json, "rewardPools"_L1, &RewardPool::fromJson);
    changes.todoTemplates
        = json::optList(json, "todoTemplates"_L1, &TodoTemplate::fromJson).value_or(QList<TodoTemplate>());
    changes.deletedTemplateIds = readIds(json, "deletedTemplateIds"_L1);
    changes.time = json::reqDateTime(json, "time"_L1);
    // A full answer stands for the whole account, so no earlier copy could supply a missing user.
    if (changes.full && !changes.user)
        throw JsonFormatError(u"A full answer must carry the user"_s);
    return changes;
}

void AccountChanges::writeJson(JsonWriter &w) const
{
    w.beginObject().field(u"seq", seq).field(u"full", full).key(u"items").beginArray();
    for (const TodoPtr &todo : items)
        todo->writeJson(w);
    w.endArray();
    writeIds(w, u"deletedItemIds", deletedItemIds);
    // An unset user is written as null, which read() takes as unset again.
    w.key(u"user");
    if (user)
        user->writeJson(w);
    else
        w.null();
    w.key(u"rewardItems").beginArray();
    for (const RewardItem &item : rewardItems)
        item.writeJson(w);
    w.endArray();
    writeIds(w, u"deletedRewardItemIds", deletedRewardItemIds);
    w.key(u"rewardPools");
    if (rewardPools) {
        w.beginArray();
        for (const RewardPool &pool : *rewardPools)
            pool.writeJson(w);
        w.endArray();
    } else {
        w.null();
    }
    w.key(u"todoTemplates").beginArray();
    for (const TodoTemplate &t : todoTemplates)
        t.writeJson(w);
    w.endArray();
    writeIds(w, u"deletedTemplateIds", deletedTemplateIds);
    w.field(u"time", time).endObject();
}

QByteArray AccountChanges::toJson() const
{
    JsonWriter w;
    writeJson(w);
    return w.take();
}

MyDataResponse AccountChanges::toSnapshot() const
{
    // applyTo() does not look at the full flag and keeps records the changes do not name; starting
    // from empty ensures that only this answer's records are in the result.
    MyDataResponse data = MyDataResponse::empty(time);
    applyTo(data);
    return data;
}

void AccountChanges::applyTo(MyDataResponse &state) const
{
    merge(state.items, items, deletedItemIds, &todoId, &copyTodo);
    merge(state.rewardItems, rewardItems, deletedRewardItemIds, &recordId<RewardItem>, &same<RewardItem>);
    merge(state.todoTemplates, todoTemplates, deletedTemplateIds, &recordId<TodoTemplate>, &same<TodoTemplate>);
    // Merging appends new templates at the end, so the snapshot's order is restored here; the
    // stable sort leaves templates that compare equal in their present order.
    std::stable_sort(state.todoTemplates.begin(), state.todoTemplates.end(), &TodoTemplate::snapshotLess);
    if (user)
        state.user = user;
    if (rewardPools)
        state.rewardPools = *rewardPools;
    state.time = time;
}

} // namespace quendra
