#include "step_list_model.h"

namespace quendra {

int StepListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant StepListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const SubtaskPtr &step = m_rows.at(index.row());
    switch (Role(role)) {
    case TextRole:
        return step->content.value_or(QString());
    case IsCompleteRole:
        return step->isComplete;
    }
    return {};
}

QHash<int, QByteArray> StepListModel::roleNames() const
{
    return { { TextRole, "text" }, { IsCompleteRole, "isComplete" } };
}

void StepListModel::setRows(const SubtaskList &steps)
{
    // Rows of steps that left go first, from the bottom up.
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        if (!steps.contains(m_rows.at(row))) {
            beginRemoveRows({}, row, row);
            m_rows.removeAt(row);
            endRemoveRows();
        }
    }
    // Then each step is brought to its place: kept, moved up from below, or inserted.
    for (int i = 0; i < steps.size(); ++i) {
        const SubtaskPtr &step = steps.at(i);
        if (i < m_rows.size() && m_rows.at(i) == step)
            continue;
        const qsizetype from = m_rows.indexOf(step, i + 1);
        if (from >= 0) {
            beginMoveRows({}, int(from), int(from), {}, i);
            m_rows.move(from, i);
            endMoveRows();
        } else {
            beginInsertRows({}, i, i);
            m_rows.insert(i, step);
            endInsertRows();
        }
    }
    // A list that names one step twice leaves surplus rows at the end.
    if (m_rows.size() > steps.size()) {
        beginRemoveRows({}, int(steps.size()), int(m_rows.size()) - 1);
        m_rows.resize(steps.size());
        endRemoveRows();
    }
    // Steps are edited in place, so every kept row may show something new.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    Q_EMIT changed();
}

bool StepListModel::moveRow(int from, int to)
{
    if (from < 0 || from >= m_rows.size() || to < 0 || to >= m_rows.size() || from == to)
        return false;
    // Qt counts the destination before the removal.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    m_rows.move(from, to);
    endMoveRows();
    return true;
}

} // namespace quendra
