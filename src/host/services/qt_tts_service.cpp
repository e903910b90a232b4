#include "qt_tts_service.h"

#include <QLocale>
#include <QTextToSpeech>

using namespace Qt::StringLiterals;

namespace quendra {

QTextToSpeech *QtTtsService::engine()
{
    if (!m_engine)
        m_engine = new QTextToSpeech(this);
    return m_engine->state() == QTextToSpeech::Error ? nullptr : m_engine.data();
}

QCoro::Task<bool> QtTtsService::setLanguage(const QString &language)
{
    QTextToSpeech *tts = engine();
    if (!tts)
        co_return false;
    const QLocale wanted(language);
    if (tts->availableLocales().contains(wanted)) {
        tts->setLocale(wanted);
        co_return true;
    }
    // speech-dispatcher with espeak-ng has no zh_CN locale; its Mandarin voice is "cmn".
    const auto voices = tts->availableVoices();
    for (const QVoice &voice : voices) {
        if (voice.name().compare(u"cmn"_s, Qt::CaseInsensitive) == 0 || voice.name().startsWith(u"cmn"_s)) {
            tts->setVoice(voice);
            co_return true;
        }
    }
    co_return false;
}

QCoro::Task<bool> QtTtsService::setSpeechRate(double rate)
{
    QTextToSpeech *tts = engine();
    if (!tts)
        co_return false;
    // 0..1 with 0.5 as the normal pace maps onto Qt's -1..1 with 0 as normal.
    tts->setRate(std::clamp(rate * 2.0 - 1.0, -1.0, 1.0));
    co_return true;
}

QCoro::Task<bool> QtTtsService::setVolume(double volume)
{
    QTextToSpeech *tts = engine();
    if (!tts)
        co_return false;
    tts->setVolume(std::clamp(volume, 0.0, 1.0));
    co_return true;
}

QCoro::Task<bool> QtTtsService::speak(const QString &text)
{
    QTextToSpeech *tts = engine();
    if (!tts)
        co_return false;
    tts->say(text);
    co_return true;
}

QCoro::Task<bool> QtTtsService::stop()
{
    if (!m_engine)
        co_return true;
    m_engine->stop();
    co_return true;
}

} // namespace quendra
