#pragma once

#include <QJsonObject>
#include <QStringList>
#include <optional>

namespace quendra {

class JsonWriter;

/// The user's list of possible rewards; how often a text occurs is its weight in a draw.
struct RewardPool
{
    std::optional<qint64> id;
    QStringList rewards;
    std::optional<qint64> owner;

    static RewardPool fromJson(const QJsonObject &json);
    void writeJson(JsonWriter &writer) const;
    QByteArray toJson() const;
};

} // namespace quendra
