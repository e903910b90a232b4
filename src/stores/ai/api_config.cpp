/*
 * Yields the configured http or https URL, with the provider's path when it has none, or an empty
 * URL if unusable.
 */
#include "api_config.h"

namespace quendra {

QUrl ApiConfig::endpoint() const
{
    QUrl url(apiUrl, QUrl::StrictMode);
    if (apiUrl.isEmpty() || !url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return {};
    if (url.path().isEmpty() || url.path() == QLatin1String("/"))
        url.setPath(path);
    return url;
}

} // namespace quendra
