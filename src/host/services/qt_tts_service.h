#pragma once

#include "platform/tts_service.h"
#include "speech_worker.h"

#include <QHash>
#include <QPointer>

class QThread;

namespace quendra {

/// Speech through Qt TextToSpeech on a thread of its own. The engine is created on first use,
/// not at start-up. A call that gets no answer within its watchdog time comes back as false, and
/// while that call is still stuck in the engine every new call fails at once instead of queueing
/// behind it; the GUI thread never waits on the engine.
class QtTtsService : public TtsService
{
    Q_OBJECT
public:
    struct Timing
    {
        /// An answer within this time, once the engine is up.
        qint64 callMs = 3000;
        /// The first call also starts the engine (and perhaps the speech daemon).
        qint64 firstCallMs = 15000;
        /// How long leaving waits for the speech thread to finish.
        unsigned long shutdownMs = 500;
    };

    explicit QtTtsService(QObject *parent = nullptr);
    /// With another engine (tests) and timing.
    QtTtsService(SpeechWorker::EngineFactory factory, Timing timing, QObject *parent = nullptr);
    ~QtTtsService() override;

    QCoro::Task<bool> setLanguage(const QString &language) override;
    QCoro::Task<bool> setSpeechRate(double rate) override;
    QCoro::Task<bool> setVolume(double volume) override;
    QCoro::Task<bool> speak(const QString &text) override;
    QCoro::Task<bool> stop() override;

    /// A call is stuck in the engine past its watchdog.
    bool isStalled() const { return m_stalledId != 0; }

private:
    class PendingCall;

    QCoro::Task<bool> call(SpeechWorker::Job job);
    void onFinished(quint64 id, bool ok);
    void onWatchdog(quint64 id);

    Timing m_timing;
    QThread *m_thread = nullptr;
    SpeechWorker *m_worker = nullptr;
    QHash<quint64, QPointer<PendingCall>> m_pending;
    quint64 m_nextId = 0;
    quint64 m_stalledId = 0;
    bool m_engineAnswered = false;
};

} // namespace quendra
