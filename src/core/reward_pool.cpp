/*
 * Reads and writes a reward pool, where the rewards array is required but id and owner may be
 * absent. An empty array is accepted, and a single entry that isn't text makes the whole read
 * throw.
 */
#include "reward_pool.h"

#include "json_reader.h"
#include "json_writer.h"

using namespace Qt::StringLiterals;

namespace quendra {

RewardPool RewardPool::fromJson(const QJsonObject &json)
{
    RewardPool pool;
    pool.id = json::optInt(json, "id"_L1);
    const QJsonValue rewards = json.value(u"rewards");
    if (rewards.isUndefined() || rewards.isNull())
        throw JsonFormatError(QStringLiteral("Missing required value \"rewards\""));
    const QJsonArray array = json::asArray(rewards, u"rewards");
    pool.rewards.reserve(array.size());
    // Walked by hand because optList() accepts only objects as elements. Repeated texts are all
    // kept, since the number of repeats is the weight in a draw.
    for (const QJsonValue reward : array) {
        if (!reward.isString())
            throw JsonFormatError(QStringLiteral("Expected text in \"rewards\" but got ") + json::typeName(reward));
        pool.rewards.append(reward.toString());
    }
    pool.owner = json::optInt(json, "owner"_L1);
    return pool;
}

void RewardPool::writeJson(JsonWriter &w) const
{
    w.beginObject().field(u"id", id);
    w.key(u"rewards").beginArray();
    for (const QString &reward : rewards)
        w.value(reward);
    w.endArray();
    w.field(u"owner", owner).endObject();
}

QByteArray RewardPool::toJson() const
{
    JsonWriter w;
    writeJson(w);
    return w.take();
}

} // namespace quendra
