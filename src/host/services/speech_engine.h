#pragma once

#include <QString>

namespace quendra {

/// A speech engine's blocking calls. The engine lives on its own thread, since any call (even
/// connecting) can stall in the speech daemon; false means the call failed.
class SpeechEngine
{
public:
    virtual ~SpeechEngine() = default;

    virtual bool setLanguage(const QString &language) = 0;
    /// 0.0 (slowest) to 1.0 (fastest), 0.5 being the normal pace.
    virtual bool setSpeechRate(double rate) = 0;
    virtual bool setVolume(double volume) = 0;
    virtual bool speak(const QString &text) = 0;
    virtual bool stop() = 0;
};

} // namespace quendra
