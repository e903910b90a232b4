#pragma once

#include "log.h"

#include <QStringList>

namespace quendra::test {

/// Collects log lines for the lifetime of the object.
class LogCapture
{
public:
    LogCapture()
    {
        setLogSink([this](const QString &line) { lines.append(line); });
    }
    ~LogCapture() { setLogSink({}); }
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &line : lines)
            n += line.startsWith(prefix);
        return n;
    }

    QStringList lines;
};

} // namespace quendra::test
