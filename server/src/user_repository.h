#pragma once

#include "date_time.h"
#include "tip.h"
#include "user.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace quendra::server {

class Database;

/// The accounts: credentials, the user record, points, focus task and tips.
class UserRepository
{
public:
    explicit UserRepository(Database &database)
        : m_db(database)
    { }

    struct Credentials
    {
        qint64 id = 0;
        QByteArray passwordHash;
    };

    /// The new user's id, or nothing when the name is taken.
    std::optional<qint64> create(const QString &name, const QByteArray &passwordHash, const DateTime &now);
    std::optional<Credentials> credentials(const QString &name);
    /// The user record (never with the password); nothing for an unknown id.
    std::optional<User> load(qint64 id);

    void setDescription(qint64 id, const QString &description);
    void setFocus(qint64 id, qint64 taskId, const DateTime &now);
    void setTips(qint64 id, const QList<Tip> &tips);

    /// The new balance, or nothing when it would pass the largest exact JSON integer.
    std::optional<qint64> addPoints(qint64 id, qint64 amount);
    /// The new balance, or nothing when the balance is smaller than amount.
    std::optional<qint64> deductPoints(qint64 id, qint64 amount);

    /// 2^53 - 1: every client reads numbers as doubles at some point.
    static constexpr qint64 kMaxPoints = (qint64(1) << 53) - 1;

private:
    std::optional<qint64> changeFields(qint64 id, const QString &assignments, QVariantList values,
        const QString &condition = {}, const QVariantList &conditionValues = {});

    Database &m_db;
};

} // namespace quendra::server
