#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace quendra::server {

/// One request as the routes see it: read whole and within the limits before any route runs.
struct Request
{
    QByteArray method;
    QByteArray path; // percent-encoded, as sent, without the query
    QByteArray query; // without "?"
    QByteArray authorization;
    QByteArray body;
    /// The client's address: the connection's peer, or what a trusted proxy says it forwards for.
    QString peerAddress;
    QByteArray forwardedFor; // the X-Forwarded-For fields, joined with ","
    QList<QByteArray> idempotencyKeys; // each Idempotency-Key field's value
    QByteArray pathId; // the digits of a route's {id}

    /// The decoded value of a query parameter, or a null string.
    QString queryValue(const QString &name) const;

    /// When the peer is one of trustedProxies (literal addresses), makes peerAddress the last
    /// address of X-Forwarded-For: the one that proxy saw. Earlier entries are the client's to
    /// write and are never believed.
    void takeForwardedAddress(const QStringList &trustedProxies);
};

/// The address in its one usual spelling, or "" when text is not a literal IP address.
QString normalAddress(const QString &text);

/// An answer that is an event stream: the connection stays open and carries the account's
/// change numbers, from seq on, for as long as the token holds.
struct EventStreamStart
{
    qint64 userId = 0;
    QByteArray tokenDigest;
    qint64 seq = 0;
};

struct Response
{
    int status = 500;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    std::optional<EventStreamStart> eventStream;
};

} // namespace quendra::server
