#pragma once

#include "observable_list.h"
#include "todo_template.h"

#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The template store's `templates`, in index order.
class TemplateListModel : public quendra::ObservableList
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by TodoTemplateController")

public:
    enum Role {
        TemplateIdRole = Qt::UserRole + 1,
        NameRole,
        ContentRole,
        SubtasksRole,
        ColorRole,
        SortIndexRole,
        LevelRole
    };

    using ObservableList::ObservableList;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<TodoTemplate> &items() const { return m_items; }
    void replaceAll(QList<TodoTemplate> items);
    /// Brings the list to items, matching templates by id, without a reset.
    void syncTo(const QList<TodoTemplate> &items);
    /// A template made here got the backend's id.
    void remapId(qint64 from, qint64 to);
    void append(const TodoTemplate &t);
    int removeById(qint64 id);
    /// Puts t in place of the template with its id.
    void replaceById(const TodoTemplate &t);
    /// Moves one template (the template screen reorders locally before telling the backend).
    void move(int from, int to);
    void clear() { replaceAll({}); }

private:
    QList<TodoTemplate> m_items;
};

} // namespace quendra
