#include "todo.h"

#include "json_reader.h"
#include "json_writer.h"

namespace quendra {

TodoPtr Todo::fromJson(const QJsonObject &json)
{
    auto todo = std::make_shared<Todo>();
    todo->name = json::optString(json, u"name");
    todo->id = json::optInt(json, u"id");
    todo->content = json::optString(json, u"content");
    todo->level = json::optInt32(json, u"level");
    todo->subtasks = json::optList(json, u"subtasks", &Subtask::fromJson);
    todo->createTime = json::optDateTime(json, u"createTime");
    todo->completeTime = json::optDateTime(json, u"completeTime");
    todo->owner = json::optInt(json, u"owner");
    todo->status = json::optInt32(json, u"status");
    todo->index = json::optInt32(json, u"index");
    todo->color = json::optString(json, u"color");
    todo->startTime = json::optDateTime(json, u"startTime");
    return todo;
}

void Todo::writeJson(JsonWriter &w) const
{
    w.beginObject().field(u"name", name).field(u"id", id).field(u"content", content).field(u"level", level);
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
    copy->subtasks = cloneSubtasks(subtasks);
    return copy;
}

QByteArray todosToJson(const TodoList &todos)
{
    JsonWriter w;
    w.beginArray();
    for (const TodoPtr &todo : todos)
        todo->writeJson(w);
    w.endArray();
    return w.take();
}

} // namespace quendra
