#pragma once

#include <QAbstractListModel>

namespace quendra {

/// Base of every observable list: a list model for QML plus changed() for C++ watchers.
class ObservableList : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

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
    void endResetModel()
    {
        QAbstractListModel::endResetModel();
        Q_EMIT countChanged();
        Q_EMIT changed();
    }
    void endInsertRows()
    {
        QAbstractListModel::endInsertRows();
        Q_EMIT countChanged();
        Q_EMIT changed();
    }
    void endRemoveRows()
    {
        QAbstractListModel::endRemoveRows();
        Q_EMIT countChanged();
        Q_EMIT changed();
    }
    void endMoveRows()
    {
        QAbstractListModel::endMoveRows();
        Q_EMIT changed();
    }
};

} // namespace quendra
