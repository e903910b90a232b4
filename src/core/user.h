#pragma once

#include "date_time.h"
#include "tip.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace quendra {

class JsonWriter;

/// The signed-in user. The password is kept in memory only and never written.
struct User
{
    qint64 id = 0;
    QString name;
    std::optional<QString> password;
    std::optional<QString> description;
    DateTime createTime;
    qint64 focusItemId = 0;
    DateTime lastFocusTime;
    qint64 points = 0;
    QList<Tip> tips;

    static User fromJson(const QJsonObject &json);
    void writeJson(JsonWriter &writer) const;
    QByteArray toJson() const;
};

} // namespace quendra
