#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace quendra {

class JsonWriter;

/// A motivational tip; confirmation labels the button that acknowledges it.
struct Tip
{
    std::optional<QString> content;
    std::optional<QString> confirmation;

    static Tip fromJson(const QJsonObject &json);
    void writeJson(JsonWriter &writer) const;
    QByteArray toJson() const;
    friend bool operator==(const Tip &, const Tip &) = default;
};

QByteArray tipsToJson(const QList<Tip> &tips);

} // namespace quendra
