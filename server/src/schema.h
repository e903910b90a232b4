#pragma once

namespace quendra::server {

class Database;

/// The schema version this build writes.
constexpr int kSchemaVersion = 2;

/// Brings the database to kSchemaVersion, one step per version, each in its own transaction, and
/// switches it to WAL. Refuses a database written by a newer build (throws DatabaseError).
void migrate(Database &database);

} // namespace quendra::server
