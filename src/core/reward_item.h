#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace quendra {

class JsonWriter;

/// A reward the user has won and not used yet.
struct RewardItem
{
    std::optional<QString> name;
    std::optional<qint64> id;
    std::optional<int> level;
    std::optional<qint64> owner;

    static RewardItem fromJson(const QJsonObject &json);
    void writeJson(JsonWriter &writer) const;
    QByteArray toJson() const;
};

} // namespace quendra
