/*
 * Puts Qt behind five service interfaces, so callers need only the platform headers. The classes
 * add no fields and inherit their base constructors. Queries return their answer directly, while
 * opening a URL is a coroutine.
 */
#pragma once

#include "platform/device_info_service.h"
#include "platform/package_info_service.h"
#include "platform/path_provider_service.h"
#include "platform/screen_service.h"
#include "platform/url_launcher_service.h"

namespace quendra {

/// The small platform channels that only answer questions about the machine.
class QtDeviceInfo : public DeviceInfoService
{
    Q_OBJECT
public:
    using DeviceInfoService::DeviceInfoService;
    QString modelName() const override;
    QString systemVersion() const override;
};

class QtPackageInfo : public PackageInfoService
{
    Q_OBJECT
public:
    using PackageInfoService::PackageInfoService;
    QString appName() const override;
    QString packageName() const override;
    QString version() const override;
    // Derived from version(), not set separately.
    QString buildNumber() const override;
};

class QtPathProvider : public PathProviderService
{
    Q_OBJECT
public:
    using PathProviderService::PathProviderService;
    // Not a pure lookup despite const: it also prepares the folder on disk.
    QString applicationSupportDir() const override;
    QString documentsDir() const override;
    QString tempDir() const override;
};

class QtScreenService : public ScreenService
{
    Q_OBJECT
public:
    using ScreenService::ScreenService;
    // An empty rectangle when there is no primary screen, while devicePixelRatio() then falls back
    // to 1.0.
    QRect primaryAvailableGeometry() const override;
    qreal devicePixelRatio() const override;
};

class QtUrlLauncher : public UrlLauncherService
{
    Q_OBJECT
public:
    using UrlLauncherService::UrlLauncherService;
    QCoro::Task<bool> launch(const QUrl &url) override;
};

} // namespace quendra
