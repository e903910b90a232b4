#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace quendra {

class JsonWriter;
struct Subtask;
using SubtaskPtr = std::shared_ptr<Subtask>;
using SubtaskList = QList<SubtaskPtr>;

/// A step of a task; steps nest to any depth.
struct Subtask
{
    std::optional<qint64> id;
    std::optional<QString> content;
    bool isComplete = false;
    std::optional<SubtaskList> subtasks;

    static SubtaskPtr fromJson(const QJsonObject &json);
    void writeJson(JsonWriter &writer) const;
    QByteArray toJson() const;
    /// A copy of the whole tree made of new objects.
    SubtaskPtr clone() const;

    static SubtaskPtr make(const QString &content, bool isComplete = false);
};

void writeSubtasks(JsonWriter &writer, const std::optional<SubtaskList> &subtasks);
std::optional<SubtaskList> cloneSubtasks(const std::optional<SubtaskList> &subtasks);

} // namespace quendra
