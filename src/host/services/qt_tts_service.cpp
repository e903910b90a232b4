#include "qt_tts_service.h"

#include "log.h"
#include "platform/clock.h"
#include "qt_speech_engine.h"

#include <QCoroSignal>
#include <QThread>

using namespace Qt::StringLiterals;

namespace quendra {

/// One call waiting for the speech thread's answer or its watchdog, whichever comes first.
class QtTtsService::PendingCall : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void answer(bool ok)
    {
        if (m_answered)
            return;
        m_answered = true;
        Q_EMIT answered(ok);
    }

Q_SIGNALS:
    // The moc output included below defines it with moc's own parameter names.
    void answered(bool ok); // NOLINT(readability-inconsistent-declaration-parameter-name)

private:
    bool m_answered = false;
};

QtTtsService::QtTtsService(QObject *parent)
    : QtTtsService([] { return std::make_unique<QtSpeechEngine>(); }, Timing(), parent)
{ }

QtTtsService::QtTtsService(SpeechWorker::EngineFactory factory, Timing timing, QObject *parent)
    : TtsService(parent)
    , m_timing(timing)
    , m_thread(new QThread)
    , m_worker(new SpeechWorker(std::move(factory)))
{
    m_thread->setObjectName(u"speech"_s);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &SpeechWorker::finished, this, &QtTtsService::onFinished, Qt::QueuedConnection);
    m_thread->start();
}

QtTtsService::~QtTtsService()
{
    // The worker, and with it the engine, is deleted on the speech thread when it finishes.
    m_thread->quit();
    if (m_thread->wait(m_timing.shutdownMs)) {
        delete m_thread;
        return;
    }
    // The thread is stuck in the speech daemon. Destroying a running thread aborts the process,
    // so it is left to end with the process.
    logLine(u"Speech engine did not stop; leaving it behind"_s);
}

QCoro::Task<bool> QtTtsService::call(SpeechWorker::Job job)
{
    if (m_stalledId != 0)
        co_return false;
    const quint64 id = ++m_nextId;
    auto *pending = new PendingCall(this);
    m_pending.insert(id, pending);

    Timer *watchdog = Clock::instance().createTimer(pending);
    connect(watchdog, &Timer::timeout, this, [this, id] { onWatchdog(id); });
    watchdog->start(m_engineAnswered ? m_timing.callMs : m_timing.firstCallMs);

    SpeechWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker, id, job = std::move(job)] { worker->run(id, job); }, Qt::QueuedConnection);
    const bool ok = co_await qCoro(pending, &PendingCall::answered);
    // Only now: the awaiter resumes through a queued call that dies with its sender.
    pending->deleteLater();
    co_return ok;
}

void QtTtsService::onFinished(quint64 id, bool ok)
{
    m_engineAnswered = true;
    if (id == m_stalledId) {
        m_stalledId = 0;
        logLine(u"Speech engine is answering again"_s);
    }
    if (const QPointer<PendingCall> pending = m_pending.take(id))
        pending->answer(ok);
}

void QtTtsService::onWatchdog(quint64 id)
{
    const QPointer<PendingCall> pending = m_pending.take(id);
    if (!pending)
        return;
    m_stalledId = id;
    logLine(u"Speech engine did not answer in time; speech is off until it does"_s);
    pending->answer(false);
}

QCoro::Task<bool> QtTtsService::setLanguage(const QString &language)
{
    return call([language](SpeechEngine &engine) { return engine.setLanguage(language); });
}

QCoro::Task<bool> QtTtsService::setSpeechRate(double rate)
{
    return call([rate](SpeechEngine &engine) { return engine.setSpeechRate(rate); });
}

QCoro::Task<bool> QtTtsService::setVolume(double volume)
{
    return call([volume](SpeechEngine &engine) { return engine.setVolume(volume); });
}

QCoro::Task<bool> QtTtsService::speak(const QString &text)
{
    return call([text](SpeechEngine &engine) { return engine.speak(text); });
}

QCoro::Task<bool> QtTtsService::stop()
{
    return call([](SpeechEngine &engine) { return engine.stop(); });
}

} // namespace quendra

#include "qt_tts_service.moc"
