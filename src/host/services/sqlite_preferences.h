#pragma once

#include "platform/preferences_service.h"
#include "serial_worker.h"

#include <QHash>

namespace quendra {

/// The preference store on SQLite: one kv table in the user's data dir, WAL. Values live in
/// memory after load(); writes run in order on one worker thread so the GUI never waits on disk.
class SqlitePreferences : public PreferencesService
{
    Q_OBJECT
public:
    explicit SqlitePreferences(const QString &databasePath, QObject *parent = nullptr);
    ~SqlitePreferences() override;

    QCoro::Task<> load() override;
    std::optional<QVariant> value(const QString &key) const override;
    QCoro::Task<bool> setValue(const QString &key, const QVariant &value) override;
    QCoro::Task<bool> remove(const QString &key) override;

    /// Finishes every queued write (used at exit).
    void flush();

private:
    QString m_path;
    QString m_connection;
    SerialWorker m_worker;
    QHash<QString, QVariant> m_values;
    bool m_loaded = false;
};

} // namespace quendra
