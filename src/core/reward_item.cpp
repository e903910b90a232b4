/*
 * Reads and writes a reward item whose fields may all be absent: a missing or null key reads as an
 * empty optional and is written back as null, while a wrong type throws JsonFormatError.
 */
#include "reward_item.h"

#include "json_reader.h"
#include "json_writer.h"

using namespace Qt::StringLiterals;

namespace quendra {

RewardItem RewardItem::fromJson(const QJsonObject &json)
{
    RewardItem item;
    item.name = json::optString(json, "name"_L1);
    item.id = json::optInt(json, "id"_L1);
    // Level alone is held to 32 bits; a larger number throws.
    item.level = json::optInt32(json, "level"_L1);
    item.owner = json::optInt(json, "owner"_L1);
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
