#include "http_message.h"

#include <QUrlQuery>

namespace quendra::server {

QString Request::queryValue(const QString &name) const
{
    const QUrlQuery items(QString::fromUtf8(query));
    if (!items.hasQueryItem(name))
        return {};
    return items.queryItemValue(name, QUrl::FullyDecoded);
}

} // namespace quendra::server
