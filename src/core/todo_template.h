#pragma once

#include <QJsonObject>
#include <QStringList>
#include <optional>

namespace quendra {

class JsonWriter;

/// A reusable task pattern.
struct TodoTemplate
{
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> content;
    QStringList subtasks;
    std::optional<QString> color;
    std::optional<int> index;
    std::optional<int> level;

    static TodoTemplate fromJson(const QJsonObject &json);
    void writeJson(JsonWriter &writer) const;
    QByteArray toJson() const;

    /// The snapshot's order: a template without index compares equal to anything; a missing right
    /// index counts as 0.
    static bool snapshotLess(const TodoTemplate &a, const TodoTemplate &b);
    /// The template list's order: ascending index, missing counting as 0.
    static bool indexLess(const TodoTemplate &a, const TodoTemplate &b);
};

} // namespace quendra
