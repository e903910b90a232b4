/*
 * Converts the account snapshot between JSON and its record lists. read() does the strict work by
 * handing each part to that record's own fromJson, and fromJson() wraps it, trading a format error
 * for a log line and an empty snapshot. Missing lists become empty ones, while user and time are
 * required. Writing goes the other way through one shared JsonWriter, which each record appends
 * to.
 */
#include "my_data_response.h"

#include "json_reader.h"
#include "json_writer.h"
#include "log.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quendra {

MyDataResponse MyDataResponse::fromJson(const QJsonObject &json, const DateTime &now)
{
    try {
        return read(json);
    } catch (const JsonFormatError &error) {
        // Whatever read() had filled in by then is dropped, so the caller gets a whole snapshot or
        // an empty one, not a partial one.
        logLine(QStringLiteral("Error parsing MyDataResponse: ") + error.message());
        return empty(now);
    }
}

MyDataResponse MyDataResponse::read(const QJsonObject &json)
{
    MyDataResponse data;
    data.todoTemplates
        = json::optList(json, "todoTemplates"_L1, &TodoTemplate::fromJson).value_or(QList<TodoTemplate>());
    // A stable sort, so templates that snapshotLess ranks as equal keep their order from the
    // document.
    std::stable_sort(data.todoTemplates.begin(), data.todoTemplates.end(), &TodoTemplate::snapshotLess);
    // An absent or null user is not an object, so asObject() throws for it too.
    data.user = User::fromJson(json::asObject(json.value(u"user"), u"user"));
    data.items = json::optList(json, "items"_L1, &Todo::fromJson).value_or(TodoList());
    data.rewardItems = json::optList(json, "rewardItems"_L1, &RewardItem::fromJson).value_or(QList<RewardItem>());
    data.rewardPools = json::optList(json, "rewardPools"_L1, &RewardPool::fromJson).value_or(QList<RewardPool>());
    const QJsonValue time = json.value(u"time");
    // Tested here so that a null time is reported as missing; toDateTime() would report it as a
    // wrong type.
    if (time.isUndefined() || time.isNull())
        throw JsonFormatError(QStringLiteral("Missing required value \"time\""));
    data.time = json::toDateTime(time, u"time");
    return data;
}

MyDataResponse MyDataResponse::empty(const DateTime &now)
{
    MyDataResponse data;
    data.time = now;
    return data;
}

void MyDataResponse::writeJson(JsonWriter &w) const
{
    w.beginObject().key(u"user");
    // A snapshot without a user is written with a null user, a form that read() refuses.
    if (user)
        user->writeJson(w);
    else
        w.null();
    w.key(u"items").beginArray();
    for (const TodoPtr &todo : items)
        todo->writeJson(w);
    w.endArray().key(u"todoTemplates").beginArray();
    for (const TodoTemplate &t : todoTemplates)
        t.writeJson(w);
    w.endArray().key(u"rewardItems").beginArray();
    for (const RewardItem &item : rewardItems)
        item.writeJson(w);
    w.endArray().key(u"rewardPools").beginArray();
    for (const RewardPool &pool : rewardPools)
        pool.writeJson(w);
    w.endArray().field(u"time", time).endObject();
}

QByteArray MyDataResponse::toJson() const
{
    JsonWriter w;
    writeJson(w);
    return w.take();
}

} // namespace quendra
