#pragma once

#include "date_time.h"

#include <QString>

namespace quendra::server {

/// The backend's own clock: UTC wall time written without a zone designator, which the client
/// shows with its fixed eight-hour shift.
DateTime backendNow();
/// The same clock as whole seconds since the epoch (session ages, sign-in delays).
qint64 backendSeconds();

/// Makes the clock read its time from a file, re-read on every use: an ISO-8601 time with a
/// zone designator. Tests use it to move the server's time; a file that cannot be read leaves
/// the system clock in charge for that reading.
void setBackendClockFile(const QString &path);

} // namespace quendra::server
