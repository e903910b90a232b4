#pragma once

#include "date_time.h"
#include "reward_item.h"
#include "reward_pool.h"
#include "todo.h"
#include "todo_template.h"
#include "user.h"

#include <QJsonObject>
#include <QList>
#include <optional>

namespace quendra {

/// The whole-account snapshot.
struct MyDataResponse
{
    std::optional<User> user;
    TodoList items;
    QList<TodoTemplate> todoTemplates;
    QList<RewardItem> rewardItems;
    QList<RewardPool> rewardPools;
    DateTime time;

    /// Never fails: a document of the wrong form logs "Error parsing MyDataResponse: …" and gives
    /// the empty snapshot (no user, empty lists, time = now).
    static MyDataResponse fromJson(const QJsonObject &json, const DateTime &now = DateTime::currentLocal());
    /// The strict reader: throws JsonFormatError on a document of the wrong form, so a bad answer
    /// can be told from an empty account.
    static MyDataResponse read(const QJsonObject &json);
    static MyDataResponse empty(const DateTime &now);
    void writeJson(JsonWriter &writer) const;
    QByteArray toJson() const;
};

} // namespace quendra
