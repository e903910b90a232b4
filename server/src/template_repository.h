#pragma once

#include "todo_template.h"

#include <QList>
#include <QVariantList>
#include <optional>

namespace quendra::server {

class Database;

/// One user's task templates, kept with their index.
class TemplateRepository
{
public:
    TemplateRepository(Database &database, qint64 owner)
        : m_db(database)
        , m_owner(owner)
    { }

    /// Ascending index (none counting as 0), then creation order.
    QList<TodoTemplate> all();
    /// Those written by the account's changes after seq, in the same order.
    QList<TodoTemplate> changedAfter(qint64 seq);
    /// Stores a new template; one without an index goes after the others. Nothing when the user
    /// already has most templates.
    std::optional<TodoTemplate> create(const TodoTemplate &tmpl, qint64 most);
    /// Replaces a template (keeping its index when the new one has none); false when unknown.
    bool update(qint64 id, const TodoTemplate &tmpl);
    bool remove(qint64 id);
    /// Gives each template its position in ids as index; false (and no change) when an id is
    /// not the user's.
    bool reorder(const QList<qint64> &ids);

private:
    QList<TodoTemplate> select(const QString &condition, const QVariantList &values);

    Database &m_db;
    qint64 m_owner;
};

} // namespace quendra::server
