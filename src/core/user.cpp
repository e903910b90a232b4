/*
 * Converts the user record to and from JSON. Fields that must be present go through the req
 * readers into plain members, while password and description stay optional. toJson() wraps
 * writeJson(), which leaves the password out, so a user read back from that output has none.
 */
#include "user.h"

#include "json_reader.h"
#include "json_writer.h"

using namespace Qt::StringLiterals;

namespace quendra {

User User::fromJson(const QJsonObject &json)
{
    User user;
    user.id = json::reqInt(json, "id"_L1);
    user.name = json::reqString(json, "name"_L1);
    user.password = json::optString(json, "password"_L1);
    // The JSON key differs from the member name; writeJson() must use the same key.
    user.description = json::optString(json, "userDescription"_L1);
    user.createTime = json::reqDateTime(json, "createTime"_L1);
    user.focusItemId = json::reqInt(json, "focusItemId"_L1);
    user.lastFocusTime = json::reqDateTime(json, "lastFocusTime"_L1);
    user.points = json::reqInt(json, "points"_L1);
    // An absent list becomes an empty one, so writeJson() can write the array without a check.
    user.tips = json::optList(json, "tips"_L1, &Tip::fromJson).value_or(QList<Tip>());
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
