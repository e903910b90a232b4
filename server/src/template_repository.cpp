/*
 * Stores a user's task templates as JSON text, with their id and position in columns. Position is
 * what sets them apart from tasks: a new template without one goes to the end, an update without
 * one stays where it was, and reorder renumbers from 0. Each write stamps the account's next
 * change number on its rows inside one transaction, so an early return before the commit leaves
 * nothing behind.
 */
#include "template_repository.h"

#include "change_log.h"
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
    // Id and index live in columns, and a reorder updates just the column; a copy in the text
    // would go stale.
    TodoTemplate copy = tmpl;
    copy.id.reset();
    copy.index.reset();
    return QString::fromUtf8(copy.toJson());
}

} // namespace

QList<TodoTemplate> TemplateRepository::all()
{
    return select({}, {});
}

QList<TodoTemplate> TemplateRepository::changedAfter(qint64 seq)
{
    // The fragment is appended straight after the owner test, so it has to begin with its own AND;
    // all passes an empty one.
    return select(u" AND seq > ?"_s, { seq });
}

QList<TodoTemplate> TemplateRepository::select(const QString &condition, const QVariantList &values)
{
    QVariantList bound { m_owner };
    bound.append(values);
    // A template without an index sorts as if it were 0, and ties go by id: id 4 without an index,
    // id 7 at 0 and id 2 at 1 come out as 4, 7, 2.
    Rows query = m_db.run(
        u"SELECT id, idx, body FROM templates WHERE owner = ?"_s + condition + u" ORDER BY COALESCE(idx, 0), id"_s,
        bound);
    QList<TodoTemplate> templates;
    while (query.next()) {
        TodoTemplate tmpl;
        try {
            tmpl = TodoTemplate::fromJson(QJsonDocument::fromJson(query.value(2).toString().toUtf8()).object());
        } catch (const JsonFormatError &e) {
            logLine(u"Skipped the unreadable template %1 of user %2: %3"_s.arg(query.value(0).toString())
                        .arg(m_owner)
                        .arg(e.message()));
            // One bad row is logged and left out, so the user's other templates still load.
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
    // One template is added at a time, so reaching the limit is allowed: with a limit of 3, two
    // stored templates let this one in and three refuse it.
    if (count.next() && count.value(0).toLongLong() >= most)
        return std::nullopt;
    count.finish();
    TodoTemplate created = tmpl;
    if (!created.index) {
        Rows last = m_db.run(u"SELECT MAX(idx) FROM templates WHERE owner = ?"_s, { m_owner });
        const QVariant max = last.next() ? last.value(0) : QVariant();
        last.finish();
        // MAX is NULL when there are no indices yet, which gives 0; a highest index of 4 gives 5.
        // The addition is done in 64 bits, so at INT_MAX the index stays there instead of
        // overflowing, and the id breaks the tie.
        created.index = max.isNull() ? 0 : int(std::min<qint64>(max.toLongLong() + 1, INT_MAX));
    }
    const qint64 seq = ChangeLog(m_db, m_owner).next();
    Rows inserted = m_db.run(u"INSERT INTO templates (owner, idx, body, seq) VALUES (?, ?, ?, ?) RETURNING id"_s,
        { m_owner, *created.index, storedBody(created), seq });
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
    const QString body = storedBody(tmpl);
    Transaction transaction(m_db);
    const qint64 seq = ChangeLog(m_db, m_owner).next();
    // COALESCE keeps the stored position when the caller sends none, whereas updating a task
    // without an index clears it.
    if (m_db.change(u"UPDATE templates SET idx = COALESCE(?, idx), body = ?, seq = ? WHERE id = ? AND owner = ?"_s,
            { index, body, seq, id, m_owner })
        == 0)
        return false;
    transaction.commit();
    return true;
}

bool TemplateRepository::remove(qint64 id)
{
    Transaction transaction(m_db);
    ChangeLog changes(m_db, m_owner);
    const qint64 seq = changes.next();
    if (m_db.change(u"DELETE FROM templates WHERE id = ? AND owner = ?"_s, { id, m_owner }) == 0)
        return false;
    // Recorded with the DELETE's own number, so a client that syncs from before it learns that the
    // template is gone.
    changes.deleted(ChangeLog::Kind::tmpl, id, seq);
    transaction.commit();
    return true;
}

bool TemplateRepository::reorder(const QList<qint64> &ids)
{
    Transaction transaction(m_db);
    m_db.lockAccount(m_owner); // two reorders of one account go one after the other
    const qint64 seq = ChangeLog(m_db, m_owner).next();
    // The place in the list becomes the index: 9, 4, 7 get 0, 1, 2. Templates not listed keep
    // their old index, and an id listed twice ends with its later place.
    for (qsizetype position = 0; position < ids.size(); ++position) {
        // An id that is not the user's changes no row, and the return then drops the positions
        // already written.
        if (m_db.change(u"UPDATE templates SET idx = ?, seq = ? WHERE id = ? AND owner = ?"_s,
                { int(position), seq, ids.at(position), m_owner })
            == 0)
            return false;
    }
    transaction.commit();
    return true;
}

} // namespace quendra::server
