#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace quendra {

/// The named channels through which the application reaches the platform. The host registers one
/// object per name at start; tests register in-memory fakes instead.
class PlatformRegistry
{
public:
    static PlatformRegistry &instance();

    void registerService(const QString &name, QObject *service);
    QObject *service(const QString &name) const;
    /// The service under name if it implements T, else nullptr (an absent channel).
    template <typename T> T *lookup(const QString &name) const { return qobject_cast<T *>(service(name)); }
    /// Names in registration order.
    QStringList names() const { return m_order; }
    void clear();

private:
    QHash<QString, QPointer<QObject>> m_services;
    QStringList m_order;
};

namespace channel {
inline const QString audio = QStringLiteral("audio");
inline const QString deviceInfo = QStringLiteral("device_info");
inline const QString tts = QStringLiteral("tts");
inline const QString packageInfo = QStringLiteral("package_info");
inline const QString pathProvider = QStringLiteral("path_provider");
inline const QString screen = QStringLiteral("screen");
inline const QString preferences = QStringLiteral("preferences");
inline const QString urlLauncher = QStringLiteral("url_launcher");
inline const QString windowManager = QStringLiteral("window_manager");
inline const QString credentials = QStringLiteral("credentials");
inline const QString haptics = QStringLiteral("haptics");
} // namespace channel

} // namespace quendra
