/*
 * Lets callers read the device's model and system version through a host-supplied implementation.
 */
#pragma once

#include <QObject>

namespace quendra {

class DeviceInfoService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QString modelName() const = 0;
    virtual QString systemVersion() const = 0;
};

} // namespace quendra
