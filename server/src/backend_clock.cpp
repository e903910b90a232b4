/*
 * Takes the time in microseconds since the epoch, from the configured file when that holds a UTC
 * time and from the system clock otherwise. backendNow turns it into date fields, backendSeconds
 * into whole seconds. Each call takes its own reading, so two calls may differ.
 */
#include "backend_clock.h"

#include <QFile>
#include <chrono>
#include <mutex>

namespace quendra::server {

namespace {

std::mutex g_fileMutex;
QString g_file;

qint64 nowUsecs()
{
    QString file;
    {
        // Only the path is copied under the lock; reading the file does not hold up other threads.
        std::lock_guard lock(g_fileMutex);
        file = g_file;
    }
    if (!file.isEmpty()) {
        QFile source(file);
        if (source.open(QIODevice::ReadOnly)) {
            const auto time = DateTime::parse(QString::fromUtf8(source.readAll().trimmed()));
            if (time && time->isUtc())
                return time->usecsSinceEpoch();
        }
    }
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(since).count();
}

} // namespace

DateTime backendNow()
{
    // The last argument below combines both parts: 12 ms and 345 µs give 12345.
    const DateTime utc = DateTime::fromUsecsSinceEpochUtc(nowUsecs());
    // The same fields as a local value, so no "Z" is written.
    return DateTime::fromLocalFields(
        utc.date(), utc.hour(), utc.minute(), utc.second(), utc.millisecond() * 1000 + utc.microsecond());
}

qint64 backendSeconds()
{
    return detail::floorDiv(nowUsecs(), 1'000'000);
}

void setBackendClockFile(const QString &path)
{
    std::lock_guard lock(g_fileMutex);
    g_file = path;
}

} // namespace quendra::server
