#include "qt_speech_engine.h"

#include <QLocale>
#include <QTextToSpeech>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quendra {

QtSpeechEngine::QtSpeechEngine()
{
    // speech-dispatcher speaks Mandarin through espeak-ng; other engines are a fallback.
    const QStringList engines = QTextToSpeech::availableEngines();
    m_tts = engines.contains(u"speechd"_s) ? std::make_unique<QTextToSpeech>(u"speechd"_s)
                                           : std::make_unique<QTextToSpeech>();
}

QtSpeechEngine::~QtSpeechEngine() = default;

bool QtSpeechEngine::usable() const
{
    return m_tts && m_tts->state() != QTextToSpeech::Error;
}

int QtSpeechEngine::pickMandarinVoice(const QStringList &names)
{
    // espeak-ng's Mandarin is the language "cmn"; speech-dispatcher lists it under its long name
    // ("Chinese (Mandarin, latin as English)"), with "+variant" copies in other timbres.
    const auto rank = [](const QString &name) {
        if (name.compare(u"cmn"_s, Qt::CaseInsensitive) == 0)
            return 0;
        if (name.startsWith(u"cmn"_s, Qt::CaseInsensitive) && !name.contains(u'+'))
            return 1;
        if (name == u"Chinese (Mandarin, latin as English)"_s)
            return 2;
        if (name.contains(u"Mandarin"_s, Qt::CaseInsensitive) && !name.contains(u'+'))
            return 3;
        if (name.contains(u"Mandarin"_s, Qt::CaseInsensitive) || name.startsWith(u"cmn"_s, Qt::CaseInsensitive))
            return 4;
        return 99;
    };
    int best = -1;
    for (int i = 0; i < names.size(); ++i) {
        if (rank(names.at(i)) < 99 && (best < 0 || rank(names.at(i)) < rank(names.at(best))))
            best = i;
    }
    return best;
}

bool QtSpeechEngine::selectMandarinVoice()
{
    const auto tryVoices = [this] {
        const QList<QVoice> voices = m_tts->availableVoices();
        QStringList names;
        for (const QVoice &voice : voices)
            names.append(voice.name());
        const int pick = pickMandarinVoice(names);
        if (pick < 0)
            return false;
        m_tts->setVoice(voices.at(pick));
        return m_tts->voice().name() == names.at(pick);
    };
    if (tryVoices())
        return true;
    // Voices are listed per locale. speech-dispatcher's "cmn" reads as no known language, so the
    // Mandarin voices sit under the C locale; look there, then under any Chinese locale.
    QList<QLocale> locales = m_tts->availableLocales();
    std::stable_partition(locales.begin(), locales.end(), [](const QLocale &l) { return l == QLocale::c(); });
    for (const QLocale &locale : std::as_const(locales)) {
        if (locale != QLocale::c() && locale.language() != QLocale::Chinese)
            continue;
        m_tts->setLocale(locale);
        if (tryVoices())
            return true;
    }
    return false;
}

bool QtSpeechEngine::setLanguage(const QString &language)
{
    if (!usable())
        return false;
    const QLocale wanted(language);
    if (m_tts->availableLocales().contains(wanted)) {
        m_tts->setLocale(wanted);
        return true;
    }
    return wanted.language() == QLocale::Chinese && selectMandarinVoice();
}

bool QtSpeechEngine::setSpeechRate(double rate)
{
    if (!usable())
        return false;
    // 0..1 with 0.5 as the normal pace maps onto Qt's -1..1 with 0 as normal.
    m_tts->setRate(std::clamp(rate * 2.0 - 1.0, -1.0, 1.0));
    return true;
}

bool QtSpeechEngine::setVolume(double volume)
{
    if (!usable())
        return false;
    m_tts->setVolume(std::clamp(volume, 0.0, 1.0));
    return true;
}

bool QtSpeechEngine::speak(const QString &text)
{
    if (!usable())
        return false;
    m_tts->say(text);
    return true;
}

bool QtSpeechEngine::stop()
{
    if (!usable())
        return false;
    m_tts->stop();
    return true;
}

} // namespace quendra
