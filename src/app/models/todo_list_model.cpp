#include "todo_list_model.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

QVariant orNull(const std::optional<DateTime> &dt)
{
    return dt ? QVariant(dt->toQDateTime()) : QVariant();
}

int countSteps(const std::optional<SubtaskList> &steps, bool onlyComplete)
{
    if (!steps)
        return 0;
    int n = 0;
    for (const SubtaskPtr &step : *steps)
        n += (!onlyComplete || step->isComplete);
    return n;
}

} // namespace

int TodoListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant TodoListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Todo &t = *m_items.at(index.row());
    switch (Role(role)) {
    case TodoIdRole:
        return t.id ? QVariant(*t.id) : QVariant();
    case HasIdRole:
        return t.id.has_value();
    case NameRole:
        return t.name.value_or(QString());
    case ContentRole:
        return t.content.value_or(QString());
    case LevelRole:
        return t.level ? QVariant(*t.level) : QVariant();
    case StatusRole:
        return t.status.value_or(0);
    case SortIndexRole:
        return t.index.value_or(0);
    case ColorRole:
        return t.color ? QVariant(*t.color) : QVariant();
    case CompletedRole:
        return t.isCompleted();
    case CompleteTimeRole:
        return orNull(t.completeTime);
    case CreateTimeRole:
        return orNull(t.createTime);
    case StartTimeRole:
        return orNull(t.startTime);
    case SubtaskCountRole:
        return countSteps(t.subtasks, false);
    case CompletedSubtaskCountRole:
        return countSteps(t.subtasks, true);
    }
    return {};
}

QHash<int, QByteArray> TodoListModel::roleNames() const
{
    return {
        {TodoIdRole, "todoId"},
        {HasIdRole, "hasId"},
        {NameRole, "name"},
        {ContentRole, "content"},
        {LevelRole, "level"},
        {StatusRole, "status"},
        {SortIndexRole, "sortIndex"},
        {ColorRole, "colorText"},
        {CompletedRole, "completed"},
        {CompleteTimeRole, "completeTime"},
        {CreateTimeRole, "createTime"},
        {StartTimeRole, "startTime"},
        {SubtaskCountRole, "subtaskCount"},
        {CompletedSubtaskCountRole, "completedSubtaskCount"},
    };
}

TodoPtr TodoListModel::findById(qint64 id) const
{
    const int row = indexOfId(id);
    return row < 0 ? nullptr : m_items.at(row);
}

int TodoListModel::indexOfId(qint64 id) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i)->id == id)
            return i;
    }
    return -1;
}

void TodoListModel::replaceAll(TodoList items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

void TodoListModel::append(const TodoList &items)
{
    if (items.isEmpty())
        return;
    beginInsertRows({}, int(m_items.size()), int(m_items.size() + items.size() - 1));
    m_items.append(items);
    endInsertRows();
}

void TodoListModel::replaceAt(int row, TodoPtr todo)
{
    if (row < 0 || row >= m_items.size())
        return;
    m_items[row] = std::move(todo);
    Q_EMIT dataChanged(index(row), index(row));
    Q_EMIT changed();
}

int TodoListModel::removeIf(const std::function<bool(const TodoPtr &)> &pred)
{
    int removed = 0;
    for (int i = int(m_items.size()) - 1; i >= 0; --i) {
        if (!pred(m_items.at(i)))
            continue;
        beginRemoveRows({}, i, i);
        m_items.removeAt(i);
        endRemoveRows();
        ++removed;
    }
    return removed;
}

QVariantMap TodoListModel::get(int row) const
{
    QVariantMap map;
    if (row < 0 || row >= m_items.size())
        return map;
    const auto roles = roleNames();
    for (auto it = roles.begin(); it != roles.end(); ++it)
        map.insert(QString::fromLatin1(it.value()), data(index(row), it.key()));
    return map;
}

} // namespace quendra
