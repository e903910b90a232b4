#pragma once

#include <QCoroTask>
#include <QObject>
#include <QUrl>

namespace quendra {

class UrlLauncherService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// Opens url in the system browser; false when nothing could open it.
    virtual QCoro::Task<bool> launch(const QUrl &url) = 0;
};

} // namespace quendra
