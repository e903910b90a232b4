/*
 * Exposes a list of tips to views and to direct calls from QML. Tips are addressed by row alone,
 * with no id to match on, so a row number held by a caller goes stale once an earlier row is
 * removed.
 */
#include "tip_list_model.h"

namespace quendra {

int TipListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant TipListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Tip &tip = m_items.at(index.row());
    if (role == ContentRole)
        return tip.content ? QVariant(*tip.content) : QVariant();
    if (role == ConfirmationRole)
        return tip.confirmation ? QVariant(*tip.confirmation) : QVariant();
    return {};
}

QHash<int, QByteArray> TipListModel::roleNames() const
{
    return { { ContentRole, "content" }, { ConfirmationRole, "confirmation" } };
}

void TipListModel::replaceAll(QList<Tip> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

void TipListModel::append(const Tip &tip)
{
    // The new row's number is the old size, taken before the insertion: with 2 tips held, row 2 is
    // announced.
    const int row = int(m_items.size());
    beginInsertRows({}, row, row);
    m_items.append(tip);
    endInsertRows();
}

void TipListModel::replaceAt(int row, const Tip &tip)
{
    // With 3 tips, row 1 is overwritten, while -1 or 3 adds a fourth tip.
    if (row < 0 || row >= m_items.size()) {
        append(tip);
        return;
    }
    m_items[row] = tip;
    Q_EMIT dataChanged(index(row), index(row));
    Q_EMIT changed();
}

void TipListModel::removeAt(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    beginRemoveRows({}, row, row);
    m_items.removeAt(row);
    endRemoveRows();
}

QString TipListModel::contentAt(int row) const
{
    // A row outside the list and a tip without content both give an empty string.
    return row >= 0 && row < m_items.size() ? m_items.at(row).content.value_or(QString()) : QString();
}

QString TipListModel::confirmationAt(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row).confirmation.value_or(QString()) : QString();
}

} // namespace quendra
