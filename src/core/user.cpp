#include "user.h"

#include "json_reader.h"
#include "json_writer.h"

namespace quendra {

User User::fromJson(const QJsonObject &json)
{
    User user;
    user.id = json::reqInt(json, u"id");
    user.name = json::reqString(json, u"name");
    user.password = json::optString(json, u"password");
    user.description = json::optString(json, u"userDescription");
    user.createTime = json::reqDateTime(json, u"createTime");
    user.focusItemId = json::reqInt(json, u"focusItemId");
    user.lastFocusTime = json::reqDateTime(json, u"lastFocusTime");
    user.points = json::reqInt(json, u"points");
    user.tips = json::optList(json, u"tips", &Tip::fromJson).value_or(QList<Tip>());
    return user;
}

void User::writeJson(JsonWriter &w) const
{
    w.beginObject()
        .field(u"id", id)
        .field(u"userDescription", description)
        .field(u"name", name)
        .field(u"createTime", createTime)
        .field(u"focusItemId", focusItemId)
        .field(u"lastFocusTime", lastFocusTime)
        .field(u"points", points);
    w.key(u"tips").beginArray();
    for (const Tip &tip : tips)
        tip.writeJson(w);
    w.endArray().endObject();
}

QByteArray User::toJson() const
{
    JsonWriter w;
    writeJson(w);
    return w.take();
}

} // namespace quendra
