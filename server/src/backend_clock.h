#pragma once

#include "date_time.h"

namespace quendra::server {

/// The backend's own clock: UTC wall time written without a zone designator, which the client
/// shows with its fixed eight-hour shift.
DateTime backendNow();

} // namespace quendra::server
