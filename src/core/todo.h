#pragma once

#include "date_time.h"
#include "subtask.h"

#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>

namespace quendra {

struct Todo;
using TodoPtr = std::shared_ptr<Todo>;
using TodoList = QList<TodoPtr>;

/// A task. A task is completed exactly when completeTime is present.
struct Todo
{
    std::optional<QString> name;
    std::optional<qint64> id;
    std::optional<QString> content;
    std::optional<int> level;
    std::optional<SubtaskList> subtasks;
    std::optional<DateTime> createTime;
    std::optional<DateTime> completeTime;
    std::optional<qint64> owner;
    std::optional<int> status;
    std::optional<int> index;
    std::optional<QString> color;
    std::optional<DateTime> startTime;

    bool isCompleted() const { return completeTime.has_value(); }
    /// A task stored without a status belongs under "现在做", like status 0.
    int effectiveStatus() const { return status.value_or(0); }

    static TodoPtr fromJson(const QJsonObject &json);
    void writeJson(JsonWriter &writer) const;
    QByteArray toJson() const;
    /// A deep copy (sub-steps included) as a new object.
    TodoPtr clone() const;
};

QByteArray todosToJson(const TodoList &todos);

} // namespace quendra
