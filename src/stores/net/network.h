#pragma once

class QNetworkAccessManager;

namespace quendra {

/// The process's one network access manager, created on first use and owned by the application
/// object (it goes away with it). Every HTTP exchange of the app goes through it.
QNetworkAccessManager *network();

} // namespace quendra
