#include "template_repository.h"

#include "database.h"
#include "json_reader.h"
#include "log.h"

#include <QJsonDocument>
#include <algorithm>
#include <climits>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

QString storedBody(const TodoTemplate &tmpl)
{
    TodoTemplate copy = tmpl;
    copy.id.reset();
    copy.index.reset();
    return QString::fromUtf8(copy.toJson());
}

} // namespace

QList<TodoTemplate> TemplateRepository::all()
{
    Rows query = m_db.run(u"SELECT id, idx, body FROM templates WHERE owner = ? "
                          "ORDER BY COALESCE(idx, 0), id"_s,
        { m_owner });
    QList<TodoTemplate> templates;
    while (query.next()) {
        TodoTemplate tmpl;
        try {
            tmpl = TodoTemplate::fromJson(QJsonDocument::fromJson(query.value(2).toString().toUtf8()).object());
        } catch (const JsonFormatError &e) {
            logLine(u"Skipped the unreadable template %1 of user %2: %3"_s.arg(query.value(0).toString())
                        .arg(m_owner)
                        .arg(e.message()));
            continue;
        }
        tmpl.id = query.value(0).toLongLong();
        tmpl.index = query.value(1).isNull() ? std::nullopt : std::optional<int>(query.value(1).toInt());
        templates.append(tmpl);
    }
    return templates;
}

std::optional<TodoTemplate> TemplateRepository::create(const TodoTemplate &tmpl, qint64 most)
{
    Transaction transaction(m_db);
    m_db.lockAccount(m_owner); // the count and the last index stay true until the template is in
    Rows count = m_db.run(u"SELECT COUNT(*) FROM templates WHERE owner = ?"_s, { m_owner });
    if (count.next() && count.value(0).toLongLong() >= most)
        return std::nullopt;
    count.finish();
    TodoTemplate created = tmpl;
    if (!created.index) {
        Rows last = m_db.run(u"SELECT MAX(idx) FROM templates WHERE owner = ?"_s, { m_owner });
        const QVariant max = last.next() ? last.value(0) : QVariant();
        last.finish();
        created.index = max.isNull() ? 0 : int(std::min<qint64>(max.toLongLong() + 1, INT_MAX));
    }
    Rows inserted = m_db.run(u"INSERT INTO templates (owner, idx, body) VALUES (?, ?, ?) RETURNING id"_s,
        { m_owner, *created.index, storedBody(created) });
    if (!inserted.next())
        throw DatabaseError(u"Storing a template gave no id"_s);
    created.id = inserted.value(0).toLongLong();
    inserted.finish();
    transaction.commit();
    return created;
}

bool TemplateRepository::update(qint64 id, const TodoTemplate &tmpl)
{
    const QVariant index = tmpl.index ? QVariant(*tmpl.index) : QVariant();
    return m_db.change(u"UPDATE templates SET idx = COALESCE(?, idx), body = ? WHERE id = ? AND owner = ?"_s,
               { index, storedBody(tmpl), id, m_owner })
        > 0;
}

bool TemplateRepository::remove(qint64 id)
{
    return m_db.change(u"DELETE FROM templates WHERE id = ? AND owner = ?"_s, { id, m_owner }) > 0;
}

bool TemplateRepository::reorder(const QList<qint64> &ids)
{
    Transaction transaction(m_db);
    m_db.lockAccount(m_owner); // two reorders of one account go one after the other
    for (qsizetype position = 0; position < ids.size(); ++position) {
        if (m_db.change(u"UPDATE templates SET idx = ? WHERE id = ? AND owner = ?"_s,
                { int(position), ids.at(position), m_owner })
            == 0)
            return false;
    }
    transaction.commit();
    return true;
}

} // namespace quendra::server
