#pragma once

#include "models/observable_list.h"
#include "subtask.h"

#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The top-level sub-steps of the task detail screen. Rows are keyed by the step object itself,
/// so a row keeps its delegate while it is dragged or the list is re-drawn.
class StepListModel : public quendra::ObservableList
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by TodoViewState")

public:
    enum Role {
        TextRole = Qt::UserRole + 1,
        IsCompleteRole,
    };
    Q_ENUM(Role)

    using ObservableList::ObservableList;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const SubtaskList &rows() const { return m_rows; }
    SubtaskPtr at(int row) const { return m_rows.value(row); }

    /// Brings the rows to steps, moving rows of steps already shown instead of rebuilding them.
    void setRows(const SubtaskList &steps);
    /// Moves one row (to counts after the removal); false for an invalid move.
    bool moveRow(int from, int to);

    /// The step editor's message for text (one step a line, blank lines dropped) once a step is
    /// longer than a step may be or there are too many; empty otherwise.
    Q_INVOKABLE static QString editorError(const QString &text);

private:
    SubtaskList m_rows;
};

} // namespace quendra
