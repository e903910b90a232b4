#pragma once

#include "backend_error.h"
#include "log.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonValue>
#include <QNetworkRequest>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

namespace quendra {

enum class HttpMethod { get, post, put, del };

/// Where one backend request goes and how its answer is judged (see net/backend_api.h).
struct EndpointInfo
{
    // A constructor rather than aggregate initialisation, so a table entry names only what
    // differs from the defaults.
    constexpr EndpointInfo(HttpMethod method, QStringView path, int success = 200, QStringView failure = {},
        QStringView logPrefix = {}, bool authorised = true, int specialStatus = 0, QStringView specialFailure = {})
        : method(method)
        , path(path)
        , success(success)
        , failure(failure)
        , logPrefix(logPrefix)
        , authorised(authorised)
        , specialStatus(specialStatus)
        , specialFailure(specialFailure)
    { }

    HttpMethod method;
    /// "{id}" in the path stands for the record's id.
    QStringView path;
    /// The one status that counts as success; 0 accepts any.
    int success;
    /// The message of a refused status; empty: a refusal is not logged.
    QStringView failure;
    /// The log line's prefix; empty: failures are not logged (the caller tells the user).
    QStringView logPrefix;
    bool authorised;
    /// One status with a message of its own ("Insufficient points").
    int specialStatus;
    QStringView specialFailure;
};

namespace api {
template <typename T> struct Endpoint;
}

/// What one call came to: the decoded answer, or the failure, and the session it was sent in.
template <typename T> struct BackendResult
{
    std::optional<T> value;
    std::optional<BackendError> error;
    quint64 session = 0;

    explicit operator bool() const { return value.has_value(); }
    T &operator*() { return *value; }
    const T &operator*() const { return *value; }
    const T *operator->() const { return &*value; }
    /// No answer came (no connection, time-out, cut reply) rather than a refusal.
    bool isNetworkFailure() const { return error && error->isNetwork(); }
};

/// The one seam through which the stores talk to the backend: builds the request (URL, bearer
/// token read now, Content-Type only with a body), sends it, checks the status, decodes the answer
/// and writes the failure's log line.
class BackendClient
{
public:
    using Method = HttpMethod;

    struct Response
    {
        int status = 0;
        QByteArray body;

        /// The body as JSON; throws BackendError(badBody) when it is not JSON.
        QJsonValue json() const;
        /// The body as a bare integer (the balances); throws BackendError(badBody) otherwise.
        qint64 integer() const;
    };

    /// What goes into one request besides its endpoint.
    struct Call
    {
        std::optional<qint64> id;
        /// Without "?", e.g. "TodayStr=20240501".
        QString query;
        std::optional<QByteArray> body;
        /// Sent as the Idempotency-Key header: a retry with the same key is applied once.
        QByteArray idempotencyKey;
    };

    static BackendClient &instance();

    /// Where the bearer token comes from (the sign-in store, wired by the application).
    void setTokenSource(std::function<QString()> source) { m_token = std::move(source); }
    /// What requests that carry the token wait for first (the keyring's answer at start).
    void setTokenGate(std::function<QCoro::Task<>()> gate) { m_tokenGate = std::move(gate); }

    /// The session requests are sent in now. A sign-in or sign-out ends it: answers to requests
    /// of an ended session are failures, so nothing of one account reaches the next.
    quint64 session() const { return m_session; }
    void endSession() { ++m_session; }
    bool isCurrent(quint64 session) const { return session == m_session; }

    /// How long a request may go without a byte before it fails as a network failure.
    static constexpr int kTransferTimeoutMs = 15'000;
    /// Tests shorten it; 0 restores the default.
    void setTransferTimeoutMs(int ms) { m_transferTimeoutMs = ms > 0 ? ms : kTransferTimeoutMs; }

    template <typename T> QCoro::Task<BackendResult<T>> call(const api::Endpoint<T> &endpoint, Call args = {});
    /// Sends and checks the status like call(), but gives the answer undecoded.
    QCoro::Task<BackendResult<Response>> callRaw(const EndpointInfo &endpoint, Call args = {});

    /// Told whenever the backend answered anything at all (it is reachable again).
    void setAnswerListener(std::function<void()> listener) { m_answered = std::move(listener); }

    /// The request call() would send, built once the backend is up and the token is known, for
    /// callers that read the reply themselves (a stream). Throws BackendError when the session
    /// ended meanwhile or no backend is configured.
    QCoro::Task<QNetworkRequest> prepare(const EndpointInfo &endpoint, Call args = {});

private:
    /// Sends and checks the status; throws BackendError on any failure.
    QCoro::Task<Response> exchange(const EndpointInfo &endpoint, Call args);
    static void logFailure(const EndpointInfo &endpoint, const BackendError &error);

    std::function<QString()> m_token;
    std::function<QCoro::Task<>()> m_tokenGate;
    std::function<void()> m_answered;
    quint64 m_session = 0;
    int m_transferTimeoutMs = kTransferTimeoutMs;
};

namespace api {
template <typename T> struct Endpoint : EndpointInfo
{
    /// Reads a successful answer; throws on a body of the wrong form.
    T (*decode)(const BackendClient::Response &) = nullptr;
};
} // namespace api

template <typename T> QCoro::Task<BackendResult<T>> BackendClient::call(const api::Endpoint<T> &endpoint, Call args)
{
    BackendResult<T> result;
    result.session = m_session;
    try {
        // Bound first: GCC 12 destroys temporaries of a co_await expression twice.
        auto pending = exchange(endpoint, std::move(args));
        const Response response = co_await pending;
        result.value = endpoint.decode(response);
    } catch (const BackendError &error) {
        result.error = error;
    } catch (const std::exception &error) {
        // A body of the wrong form (a record reader's complaint).
        result.error = BackendError(BackendError::Kind::badBody, QString::fromUtf8(error.what()));
    }
    if (result.error) {
        result.value.reset();
        logFailure(endpoint, *result.error);
    }
    co_return result;
}

} // namespace quendra
