/*
 * Reads and writes rows of the users table. Times are kept as ISO 8601 text and tips as JSON text,
 * converted back when a user is loaded. Changes to an existing account go through changeFields,
 * which also takes a change number in the same UPDATE and reports it to ChangeLog after the
 * statement is finished.
 */
#include "user_repository.h"

#include "change_log.h"
#include "database.h"
#include "json_reader.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

DateTime storedTime(const QVariant &value)
{
    const auto parsed = DateTime::parse(value.toString());
    if (!parsed)
        throw DatabaseError(u"A stored time is unreadable"_s);
    return *parsed;
}

QList<Tip> storedTips(const QVariant &value)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(value.toString().toUtf8(), &error);
    // A tip of the wrong form came from the table, not from a request, so the format error is
    // passed on as a DatabaseError.
    try {
        return json::listFrom(doc.array(), &Tip::fromJson);
    } catch (const JsonFormatError &e) {
        throw DatabaseError(u"Stored tips are unreadable: "_s + e.message());
    }
}

} // namespace

std::optional<qint64> UserRepository::create(const QString &name, const QByteArray &passwordHash, const DateTime &now)
{
    // One statement: of two servers registering one name at once, one gets no row.
    const QString stamp = now.toIso8601String();
    Rows query = m_db.run(u"INSERT INTO users (name, password_hash, create_time, last_focus_time) "
                          "VALUES (?, ?, ?, ?) ON CONFLICT (name) DO NOTHING RETURNING id"_s,
        { name, QString::fromLatin1(passwordHash), stamp, stamp });
    // No row comes back when the conflict clause skipped the insert, which means the name is
    // taken.
    if (!query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

std::optional<UserRepository::Credentials> UserRepository::credentials(const QString &name)
{
    Rows query = m_db.run(u"SELECT id, password_hash FROM users WHERE name = ?"_s, { name });
    if (!query.next())
        return std::nullopt;
    // The hash is written with fromLatin1 and read with toLatin1, one character per byte. Both
    // sides must change together, or stored hashes stop matching.
    return Credentials { query.value(0).toLongLong(), query.value(1).toString().toLatin1() };
}

std::optional<User> UserRepository::load(qint64 id)
{
    Rows query = m_db.run(u"SELECT name, description, create_time, focus_item_id, last_focus_time, points, tips "
                          "FROM users WHERE id = ?"_s,
        { id });
    if (!query.next())
        return std::nullopt;
    User user;
    user.id = id;
    user.name = query.value(0).toString();
    // A null description leaves the field as a new User has it, which keeps "none" apart from an
    // empty text.
    if (!query.value(1).isNull())
        user.description = query.value(1).toString();
    // An unreadable time or tip throws out of load, so the caller gets no half-filled user.
    user.createTime = storedTime(query.value(2));
    user.focusItemId = query.value(3).toLongLong();
    user.lastFocusTime = storedTime(query.value(4));
    user.points = query.value(5).toLongLong();
    user.tips = storedTips(query.value(6));
    return user;
}

void UserRepository::setDescription(qint64 id, const QString &description)
{
    changeFields(id, u"description = ?"_s, { description });
}

void UserRepository::setFocus(qint64 id, qint64 taskId, const DateTime &now)
{
    changeFields(id, u"focus_item_id = ?, last_focus_time = ?"_s, { taskId, now.toIso8601String() });
}

void UserRepository::setTips(qint64 id, const QList<Tip> &tips)
{
    changeFields(id, u"tips = ?"_s, { QString::fromUtf8(tipsToJson(tips)) });
}

// One statement: concurrent changes of the balance, on any server, never lose each other; the
// condition is checked against the balance as it is when the row is changed.
std::optional<qint64> UserRepository::addPoints(qint64 id, qint64 amount)
{
    // The limit is moved to the other side of the comparison so that the sum is never formed
    // beyond it. Adding 10 needs a balance of at most kMaxPoints - 10; one point more and no row
    // matches, the balance stays, and the result is empty.
    return changeFields(id, u"points = points + ?"_s, { amount }, u" AND points <= ?"_s, { kMaxPoints - amount });
}

std::optional<qint64> UserRepository::deductPoints(qint64 id, qint64 amount)
{
    // Deducting 30 from 30 leaves 0; from 29 no row matches and nothing is taken.
    return changeFields(id, u"points = points - ?"_s, { amount }, u" AND points >= ?"_s, { amount });
}

// One statement takes the account's next change number along with the fields; alone it is its
// own transaction, committed once it is finished.
std::optional<qint64> UserRepository::changeFields(qint64 id, const QString &assignments, QVariantList values,
    const QString &condition, const QVariantList &conditionValues)
{
    // Values are bound by position, so their order must follow the SQL text: the assignments, then
    // the id, then the extra condition.
    values.append(id);
    values.append(conditionValues);
    Rows query = m_db.run(u"UPDATE users SET "_s + assignments + u", "_s + ChangeLog::userFieldsChanged()
            + u" WHERE id = ?"_s + condition + u" RETURNING points, "_s + ChangeLog::returningSeq(m_db),
        values);
    // No row means an unknown id or an unmet condition; the two look the same to the caller.
    if (!query.next())
        return std::nullopt;
    const qint64 points = query.value(0).toLongLong();
    const qint64 seq = query.value(1).toLongLong();
    // The row is read out first, then the statement is finished, which commits it. Only after that
    // may the change number be announced as committed.
    query.finish();
    ChangeLog(m_db, id).committed(seq);
    return points;
}

} // namespace quendra::server
