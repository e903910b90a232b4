#pragma once

#include "models/observable_list.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The pool editor's rows: each distinct reward of the pool with its count, chance and grade,
/// most frequent first (ties in the order the rewards first occur in the pool).
class RewardPoolSummaryModel : public quendra::ObservableList
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by RewardPoolState")

public:
    struct Entry
    {
        QString text;
        int count = 0;
        double chance = 0;
        int rarity = 0;
    };
    enum Role { TextRole = Qt::UserRole + 1, CountRole, ChanceRole, RarityRole, DetailRole };

    using ObservableList::ObservableList;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Entry> &entries() const { return m_entries; }
    void setPool(const QStringList &rewards);

    static QList<Entry> summarize(const QStringList &rewards);
    /// "x3  ·  25.0%"
    static QString detailText(const Entry &entry);

private:
    QList<Entry> m_entries;
};

} // namespace quendra
