/*
 * Serves a list of shared step pointers to views as text and completion roles, takes a new list by
 * syncing rows on object identity, and checks editor text against the length and count caps.
 */
#include "step_list_model.h"

#include "record_caps.h"

using namespace Qt::StringLiterals;

namespace quendra {

int StepListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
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
    // A step is its own identity: texts may repeat, objects do not.
    syncRows(m_rows, steps, [](const SubtaskPtr &step) { return step.get(); });
}

bool StepListModel::moveRow(int from, int to)
{
    return moveRowIn(m_rows, from, to);
}

QString StepListModel::editorError(const QString &text)
{
    // The length message wins; lines are counted only when no step is too long.
    const QString tooLong = limits::tooLongLine(u"步骤"_s, text, limits::kShortText);
    if (!tooLong.isEmpty())
        return tooLong;
    qsizetype steps = 0;
    // Lines of spaces count as blank, so "a\n \nb" makes 2 steps.
    for (QStringView line : QStringView(text).tokenize(u'\n'))
        steps += line.trimmed().isEmpty() ? 0 : 1;
    return limits::tooManyText(u"步骤"_s, steps, limits::kSteps);
}

} // namespace quendra
