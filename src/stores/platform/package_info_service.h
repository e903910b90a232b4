/*
 * Gives callers the application's name, package name, version and build number as texts, from a
 * host-supplied implementation.
 */
#pragma once

#include <QObject>

namespace quendra {

class PackageInfoService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QString appName() const = 0;
    virtual QString packageName() const = 0;
    virtual QString version() const = 0;
    virtual QString buildNumber() const = 0;
};

} // namespace quendra
