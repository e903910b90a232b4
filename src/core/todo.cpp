#include "todo.h"

#include "json_reader.h"
#include "json_writer.h"

using namespace Qt::StringLiterals;

namespace quendra {

TodoPtr Todo::fromJson(const QJsonObject &json)
{
    auto todo = std::make_shared<Todo>();
    todo->name = json::optString(json, "name"_L1);
    todo->id = json::optInt(json, "id"_L1);
    todo->content = json::optString(json, "content"_L1);
    todo->level = json::optInt32(json, "level"_L1);
    todo->subtasks = json::optList(json, "subtasks"_L1, &Subtask::fromJson);
    todo->createTime = json::optDateTime(json, "createTime"_L1);
    todo->completeTime = json::optDateTime(json, "completeTime"_L1);
    todo->owner = json::optInt(json, "owner"_L1);
    todo->status = json::optInt32(json, "status"_L1);
    todo->index = json::optInt32(json, "index"_L1);
    todo->color = json::optString(json, "color"_L1);
    todo->startTime = json::optDateTime(json, "startTime"_L1);
    return todo;
}

void Todo::writeJson(JsonWriter &w) const
{
    w.beginObject().field(u"name", name).field(u"id", id).field(u"content", content).field(u"level", level);
    // The key has to be followed directly by its value, here whatever writeSubtasks() writes.
    w.key(u"subtasks");
    writeSubtasks(w, subtasks);
    w.field(u"createTime", createTime)
        .field(u"completeTime", completeTime)
        .field(u"owner", owner)
        .field(u"status", status)
        .field(u"index", index)
        .field(u"color", color)
        .field(u"startTime", startTime)
        .endObject();
}

QByteArray Todo::toJson() const
{
    JsonWriter w;
    writeJson(w);
    return w.take();
}

TodoPtr Todo::clone() const
{
    auto copy = std::make_shared<Todo>(*this);
    // The copy constructor only takes over the list as it stands; cloneSubtasks() then gives the
    // copy sub-steps of its own.
    copy->subtasks = cloneSubtasks(subtasks);
    return copy;
}

QByteArray todosToJson(const TodoList &todos)
{
    JsonWriter w;
    w.beginArray();
    // Each entry is dereferenced, so the list must not hold null pointers.
    for (const TodoPtr &todo : todos)
        todo->writeJson(w);
    w.endArray();
    return w.take();
}

} // namespace quendra
