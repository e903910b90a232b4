#pragma once

#include <QString>
#include <functional>

namespace quendra {

/// Writes one plain line to standard output (the application's only log form).
void logLine(const QString &line);

/// Replaces where log lines go (tests capture them); an empty function restores standard output.
void setLogSink(std::function<void(const QString &)> sink);

} // namespace quendra
