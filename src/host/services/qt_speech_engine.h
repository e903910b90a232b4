#pragma once

#include "speech_engine.h"

#include <QList>
#include <QVoice>
#include <memory>

class QTextToSpeech;

namespace quendra {

/// Qt TextToSpeech (speech-dispatcher preferred), created and used on the speech thread.
class QtSpeechEngine : public SpeechEngine
{
public:
    QtSpeechEngine();
    ~QtSpeechEngine() override;

    bool setLanguage(const QString &language) override;
    bool setSpeechRate(double rate) override;
    bool setVolume(double volume) override;
    bool speak(const QString &text) override;
    bool stop() override;

    /// The Mandarin voice among voices, preferring espeak-ng's `cmn` by name; -1 when none.
    static int pickMandarinVoice(const QStringList &voiceNames);

private:
    bool usable() const;
    bool selectMandarinVoice();

    std::unique_ptr<QTextToSpeech> m_tts;
};

} // namespace quendra
