/*
 * Reads query parameters and works out which client address a request counts as coming from. Peer
 * and forwarded addresses go through the same normalization, so different spellings of one address
 * compare equal.
 */
#include "http_message.h"

#include <QUrlQuery>
#include <boost/asio/ip/address.hpp>

namespace quendra::server {

QString Request::queryValue(const QString &name) const
{
    const QUrlQuery items(QString::fromUtf8(query));
    if (!items.hasQueryItem(name))
        return {};
    return items.queryItemValue(name, QUrl::FullyDecoded);
}

void Request::takeForwardedAddress(const QStringList &trustedProxies)
{
    // Entries are compared as plain strings, so trustedProxies must already hold the spelling
    // normalAddress returns.
    if (forwardedFor.isEmpty() || !trustedProxies.contains(normalAddress(peerAddress)))
        return;
    const QString last = normalAddress(QString::fromLatin1(forwardedFor.split(',').constLast().trimmed()));
    // A last entry that is no literal address leaves the proxy's own address in place.
    if (!last.isEmpty())
        peerAddress = last;
}

QString normalAddress(const QString &text)
{
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(text.toStdString(), error);
    if (error)
        return {};
    // An IPv4 client of a dual-stack socket shows as ::ffff:a.b.c.d.
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return QString::fromStdString(
            boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6()).to_string());
    return QString::fromStdString(address.to_string());
}

} // namespace quendra::server
