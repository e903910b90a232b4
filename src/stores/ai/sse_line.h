#pragma once

#include <QByteArrayView>
#include <QJsonValue>
#include <QString>

namespace quendra {

/// What one line of a streamed chat-completion answer asks for.
struct SseLineResult
{
    enum class Kind {
        ignore, ///< not a data line, or a chunk without content
        done, ///< "[DONE]": stop reading
        content, ///< append text
        failure, ///< the answer is broken; text says how (for the log)
    };
    Kind kind = Kind::ignore;
    QString text;

    bool operator==(const SseLineResult &) const = default;
};

/// Reads one complete line (terminator removed, still undecoded bytes).
SseLineResult handleSseLine(QByteArrayView rawLine);

/// The first element of an answer's "choices", or what was wrong with it (shared by both modes).
/// Gives a JSON object value on success, Undefined with message set otherwise.
QJsonValue firstChoice(const QJsonValue &answer, QString *message);

} // namespace quendra
