#include "tip.h"

#include "json_reader.h"
#include "json_writer.h"

namespace quendra {

Tip Tip::fromJson(const QJsonObject &json)
{
    return Tip{json::optString(json, u"content"), json::optString(json, u"confirmation")};
}

void Tip::writeJson(JsonWriter &w) const
{
    w.beginObject().field(u"content", content).field(u"confirmation", confirmation).endObject();
}

QByteArray Tip::toJson() const
{
    JsonWriter w;
    writeJson(w);
    return w.take();
}

QByteArray tipsToJson(const QList<Tip> &tips)
{
    JsonWriter w;
    w.beginArray();
    for (const Tip &tip : tips)
        tip.writeJson(w);
    w.endArray();
    return w.take();
}

} // namespace quendra
