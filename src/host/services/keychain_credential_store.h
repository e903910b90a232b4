#pragma once

#include "platform/credential_store.h"

#include <QHash>

namespace quendra {

/// The OS keyring through QtKeychain. Any keychain error or a job that does not answer within
/// a few seconds means "no keyring": entries are then kept in memory for this run only, never
/// written anywhere in the clear.
class KeychainCredentialStore : public CredentialStore
{
    Q_OBJECT
public:
    explicit KeychainCredentialStore(const QString &service, QObject *parent = nullptr);

    QCoro::Task<std::optional<QString>> read(const QString &key) override;
    QCoro::Task<bool> write(const QString &key, const QString &value) override;
    QCoro::Task<bool> remove(const QString &key) override;

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    bool isMemoryOnly() const override { return m_memoryOnly; }

private:
    void fallBackToMemory(const QString &reason);

    QString m_service;
    int m_timeoutMs = 3000;
    bool m_memoryOnly = false;
    QHash<QString, QString> m_memory;
};

} // namespace quendra
