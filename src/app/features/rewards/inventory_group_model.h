#pragma once

#include "models/observable_list.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace quendra {

struct RewardItem;

/// The inventory's cards: won rewards grouped by text (no name counts as ""), groups in
/// ascending code-unit order of their text, items in inventory order; each with the grade its
/// text has in the current pool.
class InventoryGroupModel : public quendra::ObservableList
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by InventoryState")

public:
    struct Group
    {
        QString name;
        /// The items' ids in inventory order (an item without an id as -1).
        QList<qint64> itemIds;
        int rarity = 0;
    };
    enum Role { NameRole = Qt::UserRole + 1, CountRole, RarityRole, LabelRole };

    using ObservableList::ObservableList;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Group> &groups() const { return m_groups; }
    void setInventory(const QList<RewardItem> &items, const QStringList &pool);

    static QList<Group> group(const QList<RewardItem> &items, const QStringList &pool);

private:
    QList<Group> m_groups;
};

} // namespace quendra
