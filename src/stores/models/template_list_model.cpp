/*
 * Exposes a list of templates to views, one row each, and lets the owner change it in bulk, by id
 * or by position. Edits that add, remove, move or re-key rows go to helpers inherited from
 * ObservableList; replaceAll and replaceById signal their change themselves. Row order is simply
 * list order: nothing here sorts by the index field.
 */
#include "template_list_model.h"

namespace quendra {

int TemplateListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant TemplateListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const TodoTemplate &t = m_items.at(index.row());
    switch (role) {
    case TemplateIdRole:
        // Id, colour and level stay invalid QVariants when unset, so a view can tell "none" from 0
        // or an empty text.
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
    // Two names differ from their enumerators: delegates read colorText and sortIndex.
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

void TemplateListModel::syncTo(const QList<TodoTemplate> &items)
{
    syncRows(m_items, items, [](const TodoTemplate &t) { return t.id.value_or(0); });
}

void TemplateListModel::remapId(qint64 from, qint64 to)
{
    remapRowIds(m_items, from, to);
}

void TemplateListModel::append(const TodoTemplate &t)
{
    appendRowTo(m_items, t);
}

int TemplateListModel::removeById(qint64 id)
{
    return removeRowsWithId(m_items, id);
}

void TemplateListModel::replaceById(const TodoTemplate &t)
{
    for (int i = 0; i < m_items.size(); ++i) {
        // These are optionals, so two unset ids compare equal: a t without an id replaces the
        // first template that has none. Without a match nothing changes and no signal goes out.
        if (m_items.at(i).id != t.id)
            continue;
        m_items[i] = t;
        Q_EMIT dataChanged(index(i), index(i));
        Q_EMIT changed();
        return;
    }
}

void TemplateListModel::move(int from, int to)
{
    moveRowIn(m_items, from, to);
}

} // namespace quendra
