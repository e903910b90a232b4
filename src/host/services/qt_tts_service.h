#pragma once

#include "platform/tts_service.h"

#include <QPointer>

class QTextToSpeech;

namespace quendra {

/// Speech through Qt TextToSpeech; the engine is created on first use, not at start-up.
class QtTtsService : public TtsService
{
    Q_OBJECT
public:
    using TtsService::TtsService;

    QCoro::Task<bool> setLanguage(const QString &language) override;
    QCoro::Task<bool> setSpeechRate(double rate) override;
    QCoro::Task<bool> setVolume(double volume) override;
    QCoro::Task<bool> speak(const QString &text) override;
    QCoro::Task<bool> stop() override;

private:
    QTextToSpeech *engine();

    QPointer<QTextToSpeech> m_engine;
};

} // namespace quendra
