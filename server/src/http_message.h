#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace quendra::server {

/// One request as the routes see it: read whole and within the limits before any route runs.
struct Request
{
    QByteArray method;
    QByteArray path; // percent-encoded, as sent, without the query
    QByteArray query; // without "?"
    QByteArray authorization;
    QByteArray body;
    QString peerAddress;
    QByteArray pathId; // the digits of a route's {id}

    /// The decoded value of a query parameter, or a null string.
    QString queryValue(const QString &name) const;
};

struct Response
{
    int status = 500;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

} // namespace quendra::server
