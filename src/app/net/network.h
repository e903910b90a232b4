#pragma once

class QNetworkAccessManager;

namespace quendra {

/// The process's one QNetworkAccessManager (GUI thread), shared by every HTTP exchange.
QNetworkAccessManager &network();

} // namespace quendra
