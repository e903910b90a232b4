#pragma once

#include <QCoroTask>
#include <QObject>
#include <optional>

namespace quendra {

/// The secure credential store: one named entry at a time.
class CredentialStore : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<std::optional<QString>> read(const QString &key) = 0;
    virtual QCoro::Task<bool> write(const QString &key, const QString &value) = 0;
    virtual QCoro::Task<bool> remove(const QString &key) = 0;
    /// True once entries only live in memory for this run (no keyring was reachable): a value
    /// written now is gone at the next start.
    virtual bool isMemoryOnly() const { return false; }
};

} // namespace quendra
