#pragma once

#include "my_data_response.h"

#include <QJsonObject>
#include <QList>
#include <optional>

namespace quendra {

/// What changed in an account after a sequence number (GET /sync/changes), in the record forms
/// of the snapshot. A full answer holds the whole account instead: the asked position was not
/// known to the backend any longer.
struct AccountChanges
{
    /// The account's sequence number these changes bring a copy up to.
    qint64 seq = 0;
    bool full = false;
    TodoList items;
    QList<qint64> deletedItemIds;
    /// Unset when the user's fields (points, description, focus, tips) did not change.
    std::optional<User> user;
    QList<RewardItem> rewardItems;
    QList<qint64> deletedRewardItemIds;
    /// Unset when the pool did not change.
    std::optional<QList<RewardPool>> rewardPools;
    QList<TodoTemplate> todoTemplates;
    QList<qint64> deletedTemplateIds;
    DateTime time;

    /// Throws JsonFormatError on a document of the wrong form.
    static AccountChanges read(const QJsonObject &json);
    void writeJson(JsonWriter &writer) const;
    QByteArray toJson() const;

    /// A full answer as a snapshot.
    MyDataResponse toSnapshot() const;
    /// Brings state up to these changes: records replaced or added by id in place, deleted ones
    /// removed, the user and the pool replaced where they changed.
    void applyTo(MyDataResponse &state) const;
};

} // namespace quendra
