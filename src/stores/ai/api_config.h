#pragma once

#include <QString>
#include <QUrl>

namespace quendra {

/// One chat-completion provider of the AI client's table.
struct ApiConfig
{
    QString apiKey;
    /// The endpoint as configured by the installation (may be empty when not set).
    QString apiUrl;
    QString model;
    /// The provider's fixed endpoint path, used when the configured URL names only the host.
    QString path;
    /// The installation settings that configure it: "<setting>_url" and "<setting>_key" under
    /// [ai] (so a new user can be told where the key goes).
    QString setting;

    bool isConfigured() const { return !apiKey.isEmpty() && endpoint().isValid(); }
    /// The URL requests go to: the configured URL, with the fixed path added when it has none.
    QUrl endpoint() const;
};

} // namespace quendra
