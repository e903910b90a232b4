#pragma once

namespace quendra::server {

class Database;

/// The schema version this build writes.
constexpr int kSchemaVersion = 4;

/// Brings the database to kSchemaVersion, one step per version, each in its own transaction, and
/// switches a SQLite file to WAL. The version is kept in the table schema_version on both engines
/// (SQLite files also keep it in PRAGMA user_version, where builds before that table kept it and
/// read it). Concurrent migrations of one database wait for each other. Refuses a database
/// written by a newer build (throws DatabaseError).
void migrate(Database &db);

} // namespace quendra::server
