#pragma once

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <optional>

namespace quendra {

/// The key-value preference store: booleans, integers and texts. After load() every value is
/// in memory; writes update memory at once and reach storage in the order they were made.
class PreferencesService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// Reads storage into memory (waited for once at start).
    virtual QCoro::Task<> load() = 0;

    virtual std::optional<QVariant> value(const QString &key) const = 0;
    virtual QCoro::Task<bool> setValue(const QString &key, const QVariant &value) = 0;
    virtual QCoro::Task<bool> remove(const QString &key) = 0;

    std::optional<bool> getBool(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<QString> getString(const QString &key) const;
};

} // namespace quendra
