#pragma once

#include <stdexcept>

namespace quendra::server {

/// Thrown by a route to answer with an error status; the router turns it into the response.
class HttpError : public std::runtime_error
{
public:
    HttpError(int status, const char *message)
        : std::runtime_error(message)
        , m_status(status)
    { }
    int status() const { return m_status; }

    static HttpError badRequest(const char *message) { return { 400, message }; }
    static HttpError notFound() { return { 404, "Not found" }; }

private:
    int m_status;
};

} // namespace quendra::server
