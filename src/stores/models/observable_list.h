#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// Base of every observable list: a list model for QML plus changed() for C++ watchers.
class ObservableList : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit ObservableList(QObject *parent = nullptr)
        : QAbstractListModel(parent)
    {
        // Qt's end*Rows and endResetModel are not virtual: listen to what they announce, so a
        // change made through any of them reaches count and C++ watchers.
        const auto countAndChanged = [this] {
            if (m_batching)
                return;
            Q_EMIT countChanged();
            Q_EMIT changed();
        };
        connect(this, &QAbstractItemModel::rowsInserted, this, countAndChanged);
        connect(this, &QAbstractItemModel::rowsRemoved, this, countAndChanged);
        connect(this, &QAbstractItemModel::modelReset, this, countAndChanged);
        connect(this, &QAbstractItemModel::rowsMoved, this, [this] {
            if (!m_batching)
                Q_EMIT changed();
        });
    }

    int count() const { return rowCount(); }

    /// Tells every observer that the contents changed without a structural change.
    void notifyChanged()
    {
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0), index(rowCount() - 1));
        Q_EMIT changed();
    }

Q_SIGNALS:
    /// Any change of the contents (also emitted after resets, inserts, removals and moves).
    void changed();
    void countChanged();

protected:
    /// Moves one row of rows (to counts after the removal); false for an invalid move.
    template <typename Row> bool moveRowIn(QList<Row> &rows, int from, int to)
    {
        if (from < 0 || from >= rows.size() || to < 0 || to >= rows.size() || from == to)
            return false;
        // Qt counts the destination before the removal.
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        rows.move(from, to);
        endMoveRows();
        return true;
    }

    template <typename Row> void appendRowTo(QList<Row> &rows, const Row &row)
    {
        beginInsertRows({}, int(rows.size()), int(rows.size()));
        rows.append(row);
        endInsertRows();
    }

    /// Removes every row whose id is id; how many went.
    template <typename Row> int removeRowsWithId(QList<Row> &rows, qint64 id)
    {
        int removed = 0;
        for (int i = int(rows.size()) - 1; i >= 0; --i) {
            if (rows.at(i).id != id)
                continue;
            beginRemoveRows({}, i, i);
            rows.removeAt(i);
            endRemoveRows();
            ++removed;
        }
        return removed;
    }

    /// Gives every row whose id is from the id to (a local id replaced by the backend's).
    template <typename Row> void remapRowIds(QList<Row> &rows, qint64 from, qint64 to)
    {
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).id != from)
                continue;
            rows[i].id = to;
            Q_EMIT dataChanged(index(i), index(i));
            Q_EMIT changed();
        }
    }

    /// Brings rows to wanted with the fewest removals, moves and insertions, matching rows by
    /// keyOf(row) so delegates of rows that stay keep their state. Kept rows take the wanted
    /// value, and all of them are reported changed, since records are edited in place.
    template <typename Row, typename KeyOf> void syncRows(QList<Row> &rows, const QList<Row> &wanted, KeyOf keyOf)
    {
        // Views follow row by row; C++ watchers hear of the whole change once, at the end.
        const int countBefore = int(rows.size());
        m_batching = true;
        using Key = decltype(keyOf(wanted.first()));
        QList<Key> keys;
        keys.reserve(wanted.size());
        QHash<Key, int> available;
        for (const Row &row : wanted) {
            keys.append(keyOf(row));
            ++available[keys.last()];
        }

        // Rows whose key is not wanted (or wanted fewer times) go first, from the bottom up.
        QHash<Key, int> kept;
        QList<int> doomed;
        for (int row = 0; row < rows.size(); ++row) {
            const Key key = keyOf(rows.at(row));
            if (kept.value(key) < available.value(key))
                ++kept[key];
            else
                doomed.prepend(row);
        }
        for (int row : std::as_const(doomed)) {
            beginRemoveRows({}, row, row);
            rows.removeAt(row);
            endRemoveRows();
        }

        // Then each wanted row is brought to its place: kept, moved up from below, or inserted.
        for (int i = 0; i < wanted.size(); ++i) {
            const Key &key = keys.at(i);
            if (i < rows.size() && keyOf(rows.at(i)) == key) {
                rows[i] = wanted.at(i);
                continue;
            }
            int from = -1;
            for (int j = i + 1; j < rows.size(); ++j) {
                if (keyOf(rows.at(j)) == key) {
                    from = j;
                    break;
                }
            }
            if (from >= 0) {
                beginMoveRows({}, from, from, {}, i);
                rows.move(from, i);
                endMoveRows();
                rows[i] = wanted.at(i);
            } else {
                beginInsertRows({}, i, i);
                rows.insert(i, wanted.at(i));
                endInsertRows();
            }
        }
        m_batching = false;
        if (rows.size() != countBefore)
            Q_EMIT countChanged();
        notifyChanged();
    }

private:
    bool m_batching = false;
};

} // namespace quendra
