#pragma once

#include "speech_engine.h"

#include <QObject>
#include <functional>
#include <memory>

namespace quendra {

/// Runs speech calls one after another on the speech thread, creating the engine on the first.
class SpeechWorker : public QObject
{
    Q_OBJECT
public:
    using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;
    using Job = std::function<bool(SpeechEngine &)>;

    explicit SpeechWorker(EngineFactory factory)
        : m_factory(std::move(factory))
    { }

    /// Runs job (on this object's thread) and reports its result.
    void run(quint64 id, const Job &job)
    {
        if (!m_engine && m_factory)
            m_engine = m_factory();
        const bool ok = m_engine && job(*m_engine);
        Q_EMIT finished(id, ok);
    }

Q_SIGNALS:
    void finished(quint64 id, bool ok);

private:
    EngineFactory m_factory;
    std::unique_ptr<SpeechEngine> m_engine;
};

} // namespace quendra
