#pragma once

#include <chrono>
#include <cstddef>

namespace quendra::server {

/// What one connection may send and how long it may take.
struct HttpLimits
{
    /// Request line and header fields together.
    std::size_t headerBytes = 16 * 1024;
    std::size_t headerFields = 100;
    std::size_t bodyBytes = 1 << 20;
    /// From the first byte of a request to its last.
    std::chrono::milliseconds requestDeadline { 10'000 };
    /// A kept-alive connection without a request in progress.
    std::chrono::milliseconds idleLimit { 5'000 };
    std::chrono::milliseconds writeDeadline { 30'000 };
    /// After a refusal the rest of what the client sends is read and dropped for a while, so it
    /// sees the answer instead of a reset; past these bounds the connection is cut.
    std::chrono::milliseconds lingerLimit { 2'000 };
    std::size_t lingerBytes = 4 << 20;
    /// Open connections; one more is answered 503 and closed.
    std::size_t connections = 512;
};

} // namespace quendra::server
