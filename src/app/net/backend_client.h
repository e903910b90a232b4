#pragma once

#include "backend_error.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

namespace quendra {

/// The one seam through which the stores talk to the backend: builds the request (URL,
/// bearer token read now, Content-Type only with a body), sends it and hands back status and
/// body. Transport failures throw BackendError(network); statuses are the caller's to judge.
class BackendClient
{
public:
    enum class Method { get, post, put, del };

    struct Response
    {
        int status = 0;
        QByteArray body;

        /// The body as JSON; throws BackendError(badBody) when it is not JSON.
        QJsonValue json() const;
        /// The body as a bare integer (the balances); throws BackendError(badBody) otherwise.
        qint64 integer() const;
    };

    static BackendClient &instance();

    /// Where the bearer token comes from; the sign-in store by default.
    void setTokenSource(std::function<QString()> source) { m_token = std::move(source); }

    /// path includes the query, e.g. "/FocusItem/getmydataV2?TodayStr=20240501".
    QCoro::Task<Response> send(Method method, const QString &path, std::optional<QByteArray> body = std::nullopt,
                               bool authorised = true);

private:
    std::function<QString()> m_token;
};

} // namespace quendra
