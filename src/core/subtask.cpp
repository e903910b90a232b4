/*
 * Reads, writes and copies a tree of steps. Each operation handles one step and then recurses into
 * its children: reading through optList(), writing through writeSubtasks(), copying through
 * cloneSubtasks(). An absent child list and an empty one stay distinct throughout, as null and []
 * in the JSON.
 */
#include "subtask.h"

#include "json_reader.h"
#include "json_writer.h"

using namespace Qt::StringLiterals;

namespace quendra {

SubtaskPtr Subtask::fromJson(const QJsonObject &json)
{
    auto step = std::make_shared<Subtask>();
    step->id = json::optInt(json, "id"_L1);
    step->content = json::optString(json, "content"_L1);
    // The one required key: a step without it, at any level, makes the whole read throw.
    step->isComplete = json::reqBool(json, "isComplete"_L1);
    step->subtasks = json::optList(json, "subtasks"_L1, &Subtask::fromJson);
    return step;
}

void Subtask::writeJson(JsonWriter &w) const
{
    w.beginObject().field(u"id", id).field(u"content", content).field(u"isComplete", isComplete);
    w.key(u"subtasks");
    writeSubtasks(w, subtasks);
    w.endObject();
}

QByteArray Subtask::toJson() const
{
    JsonWriter w;
    writeJson(w);
    return w.take();
}

SubtaskPtr Subtask::clone() const
{
    auto copy = std::make_shared<Subtask>(*this);
    // The copy made above still shares its child objects with this step; without this line a
    // change to a child would show in both trees.
    copy->subtasks = cloneSubtasks(subtasks);
    return copy;
}

SubtaskPtr Subtask::make(const QString &content, bool isComplete)
{
    auto step = std::make_shared<Subtask>();
    // The id and subtasks stay unset, so a new step is written with null for both.
    step->content = content;
    step->isComplete = isComplete;
    return step;
}

void writeSubtasks(JsonWriter &w, const std::optional<SubtaskList> &subtasks)
{
    if (!subtasks) {
        w.null();
        return;
    }
    w.beginArray();
    for (const SubtaskPtr &step : *subtasks)
        step->writeJson(w);
    w.endArray();
}

std::optional<SubtaskList> cloneSubtasks(const std::optional<SubtaskList> &subtasks)
{
    if (!subtasks)
        return std::nullopt;
    SubtaskList copy;
    copy.reserve(subtasks->size());
    for (const SubtaskPtr &step : *subtasks)
        copy.append(step->clone());
    return copy;
}

} // namespace quendra
