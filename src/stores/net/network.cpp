#include "network.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

namespace quendra {

QNetworkAccessManager *network()
{
    // Parented to the application so it is destroyed before Qt shuts down; a test that makes a
    // new application object gets a new manager.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager;
}

} // namespace quendra
