#include "backend_clock.h"

#include <chrono>

namespace quendra::server {

DateTime backendNow()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const DateTime utc
        = DateTime::fromUsecsSinceEpochUtc(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
    // The same fields as a local value, so no "Z" is written.
    return DateTime::fromLocalFields(
        utc.date(), utc.hour(), utc.minute(), utc.second(), utc.millisecond() * 1000 + utc.microsecond());
}

} // namespace quendra::server
