#include "network.h"

#include <QNetworkAccessManager>

namespace quendra {

QNetworkAccessManager &network()
{
    static QNetworkAccessManager *manager = new QNetworkAccessManager; // lives as long as the process
    return *manager;
}

} // namespace quendra
