/*
 * Reads and writes tips, singly as an object or as a list in a bare JSON array; an absent text is
 * kept as an empty optional and written as null.
 */
#include "tip.h"

#include "json_reader.h"
#include "json_writer.h"

using namespace Qt::StringLiterals;

namespace quendra {

Tip Tip::fromJson(const QJsonObject &json)
{
    // Passed by position, and both have the same type, so swapping them would still compile.
    return Tip { json::optString(json, "content"_L1), json::optString(json, "confirmation"_L1) };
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
    // Opened before the loop, so an empty list still gives [].
    w.beginArray();
    for (const Tip &tip : tips)
        tip.writeJson(w);
    w.endArray();
    return w.take();
}

} // namespace quendra
