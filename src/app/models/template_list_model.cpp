/*
 * Holds the to-do templates as one flat list and serves their fields to QML under named roles. A
 * whole new list arrives as a model reset, while moving a single row is handed to moveRowIn.
 */
#include "template_list_model.h"

namespace quendra {

int TemplateListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant TemplateListModel::data(const QModelIndex &index, int role) const
{
    // Rejects rows outside the list and indexes of other models, so the at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const TodoTemplate &t = m_items.at(index.row());
    switch (role) {
    case TemplateIdRole:
        // A missing id, colour or level becomes an invalid variant, distinct from a real 0 or
        // empty text; name, content and index fall back to a plain value.
        return t.id ? QVariant(*t.id) : QVariant();
    case NameRole:
        return t.name.value_or(QString());
    case ContentRole:
        return t.content.value_or(QString());
    case SubtasksRole:
        return t.subtasks;
    case ColorRole:
        return t.color ? QVariant(*t.color) : QVariant();
    case SortIndexRole:
        return t.index.value_or(0);
    case LevelRole:
        return t.level ? QVariant(*t.level) : QVariant();
    }
    return {};
}

QHash<int, QByteArray> TemplateListModel::roleNames() const
{
    return { { TemplateIdRole, "templateId" }, { NameRole, "name" }, { ContentRole, "content" },
        { SubtasksRole, "subtasks" }, { ColorRole, "colorText" }, { SortIndexRole, "sortIndex" },
        { LevelRole, "level" } };
}

void TemplateListModel::replaceAll(QList<TodoTemplate> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

void TemplateListModel::move(int from, int to)
{
    moveRowIn(m_items, from, to);
}

} // namespace quendra
