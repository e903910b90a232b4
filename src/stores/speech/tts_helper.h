#pragma once

#include <QCoroTask>
#include <QString>

namespace quendra {

/// Reads focus mode's steps aloud through the platform's `tts` service, in Mandarin, each new
/// utterance cutting off the previous one. Failures (no service, no engine) are logged; callers
/// never wait for these operations.
class TtsHelper
{
public:
    /// Configures the engine once (zh-CN, rate 0.5, volume 1.0); a failed attempt is retried by
    /// the next call.
    static QCoro::Task<> init();
    /// Stops the current utterance and speaks text without its emoji. Text that is only emoji and
    /// blanks is skipped without stopping anything.
    static QCoro::Task<> speakInterrupted(QString text);
    static QCoro::Task<> stop();

    /// text without any emoji of the speech pattern, matched on code points.
    static QString _removeEmoji(const QString &text);

    /// Forgets the configuration (tests start from an unconfigured engine).
    static void resetForTest();
};

} // namespace quendra
