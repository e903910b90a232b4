#pragma once

#include <QNetworkReply>
#include <memory>

namespace quendra {

/// The exchange itself broke (no connection, cut short, aborted, timed out), as against an
/// answer that refused the request.
bool isTransportFailure(QNetworkReply::NetworkError error);

/// Deletes a finished reply once control is back in the event loop: a reply must not be deleted
/// inside its own signal.
struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const;
};

/// A reply owned by the coroutine waiting for it.
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

} // namespace quendra
