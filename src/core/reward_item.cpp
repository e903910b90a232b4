#include "reward_item.h"

#include "json_reader.h"
#include "json_writer.h"

namespace quendra {

RewardItem RewardItem::fromJson(const QJsonObject &json)
{
    RewardItem item;
    item.name = json::optString(json, u"name");
    item.id = json::optInt(json, u"id");
    item.level = json::optInt32(json, u"level");
    item.owner = json::optInt(json, u"owner");
    return item;
}

void RewardItem::writeJson(JsonWriter &w) const
{
    w.beginObject().field(u"name", name).field(u"id", id).field(u"level", level).field(u"owner", owner).endObject();
}

QByteArray RewardItem::toJson() const
{
    JsonWriter w;
    writeJson(w);
    return w.take();
}

} // namespace quendra
