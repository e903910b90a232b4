#include "reply_rules.h"

namespace quendra {

bool isTransportFailure(QNetworkReply::NetworkError error)
{
    // Qt files a refused status (404, 500, …) under content and server errors; everything below
    // those and a protocol failure mean the exchange itself broke.
    return error != QNetworkReply::NoError
        && (error < QNetworkReply::ContentAccessDenied || error == QNetworkReply::ProtocolFailure);
}

void ReplyDeleter::operator()(QNetworkReply *reply) const
{
    reply->deleteLater();
}

} // namespace quendra
