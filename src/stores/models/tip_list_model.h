#pragma once

#include "observable_list.h"
#include "tip.h"

#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The task store's `tips`.
class TipListModel : public quendra::ObservableList
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by TodoController")

public:
    enum Role { ContentRole = Qt::UserRole + 1, ConfirmationRole };

    using ObservableList::ObservableList;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Tip> &items() const { return m_items; }
    void replaceAll(QList<Tip> items);
    void append(const Tip &tip);
    /// Puts tip in place of the one at row (appends when row is outside the list).
    void replaceAt(int row, const Tip &tip);
    void removeAt(int row);

    Q_INVOKABLE QString contentAt(int row) const;
    Q_INVOKABLE QString confirmationAt(int row) const;

private:
    QList<Tip> m_items;
};

} // namespace quendra
