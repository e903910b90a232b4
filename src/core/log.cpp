/*
 * Sends each log line to a replaceable sink, or as UTF-8 to standard output while no sink is set.
 */
#include "log.h"

#include <cstdio>

namespace quendra {

namespace {
std::function<void(const QString &)> &sink()
{
    static std::function<void(const QString &)> s;
    return s;
}
} // namespace

void logLine(const QString &line)
{
    if (sink()) {
        sink()(line);
        return;
    }
    const QByteArray utf8 = line.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    std::fputc('\n', stdout);
    // Flushed per line, because output to a pipe or file is otherwise held in a buffer.
    std::fflush(stdout);
}

void setLogSink(std::function<void(const QString &)> s)
{
    sink() = std::move(s);
}

} // namespace quendra
