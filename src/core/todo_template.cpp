/*
 * Reads and writes task templates as JSON and supplies the comparisons used to order them. In a
 * template the sub-steps are plain strings, and a missing list is the same as an empty one.
 */
#include "todo_template.h"

#include "json_reader.h"
#include "json_writer.h"

using namespace Qt::StringLiterals;

namespace quendra {

TodoTemplate TodoTemplate::fromJson(const QJsonObject &json)
{
    TodoTemplate t;
    t.id = json::optInt(json, "id"_L1);
    t.name = json::optString(json, "name"_L1);
    t.content = json::optString(json, "content"_L1);
    const QJsonValue steps = json.value(u"subtasks");
    // Missing and null both leave the list empty; writeJson() then writes an empty array, so that
    // difference does not survive a round trip.
    if (!steps.isUndefined() && !steps.isNull()) {
        const QJsonArray array = json::asArray(steps, u"subtasks");
        t.subtasks.reserve(array.size());
        for (const QJsonValue step : array) {
            // One entry that is not text rejects the whole template: the exception leaves before
            // anything is returned.
            if (!step.isString())
                throw JsonFormatError(QStringLiteral("Expected text in \"subtasks\" but got ") + json::typeName(step));
            t.subtasks.append(step.toString());
        }
    }
    t.color = json::optString(json, "color"_L1);
    t.index = json::optInt32(json, "index"_L1);
    t.level = json::optInt32(json, "level"_L1);
    return t;
}

void TodoTemplate::writeJson(JsonWriter &w) const
{
    w.beginObject();
    // Without an id the key is left out altogether; level below is handled the same way.
    if (id)
        w.field(u"id", *id);
    w.field(u"name", name).field(u"content", content);
    w.key(u"subtasks").beginArray();
    for (const QString &step : subtasks)
        w.value(step);
    w.endArray();
    w.field(u"color", color).field(u"index", index);
    if (level)
        w.field(u"level", *level);
    w.endObject();
}

QByteArray TodoTemplate::toJson() const
{
    JsonWriter w;
    writeJson(w);
    return w.take();
}

bool TodoTemplate::snapshotLess(const TodoTemplate &a, const TodoTemplate &b)
{
    if (!a.index)
        return false;
    return *a.index < b.index.value_or(0);
}

// Indexes 2, missing and 1 sort as missing, 1, 2. A missing index ties with 0, so only a stable
// sort keeps the order of such templates.
bool TodoTemplate::indexLess(const TodoTemplate &a, const TodoTemplate &b)
{
    return a.index.value_or(0) < b.index.value_or(0);
}

} // namespace quendra
