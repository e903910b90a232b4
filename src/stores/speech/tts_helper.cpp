/*
 * Speaks text through the registered speech service, looking it up afresh for each call and
 * awaiting each engine step before the next. Speaking does not check whether init has succeeded,
 * so a caller that needs the configured voice has to run init first. A failing step is logged and
 * ends the call, and the caller gets no result to inspect.
 */
#include "tts_helper.h"

#include "log.h"
#include "platform/platform_registry.h"
#include "platform/tts_service.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Becomes true once all three settings are accepted, so a failure halfway makes the next init
// start again from the language.
bool g_initialised = false;

bool isSpokenEmoji(char32_t cp)
{
    return (cp >= 0x1F300 && cp <= 0x1F64F) || (cp >= 0x1F680 && cp <= 0x1F6FF) || (cp >= 0x1F1E0 && cp <= 0x1F1FF)
        || (cp >= 0x2600 && cp <= 0x26FF) || (cp >= 0x2700 && cp <= 0x27BF) || (cp >= 0x1F900 && cp <= 0x1F9FF)
        || (cp >= 0x1FA70 && cp <= 0x1FAFF);
}

// The QPointer turns null when the service object is destroyed, which lets callers test it again
// after a suspension.
QPointer<TtsService> service()
{
    return PlatformRegistry::instance().lookup<TtsService>(channel::tts);
}

void logFailure(const QString &step)
{
    logLine(u"Text-to-speech failed: "_s + step);
}

} // namespace

QCoro::Task<> TtsHelper::init()
{
    if (g_initialised)
        co_return;
    const QPointer<TtsService> tts = service();
    if (!tts) {
        logFailure(u"no speech service"_s);
        co_return;
    }
    if (!co_await tts->setLanguage(u"zh-CN"_s)) {
        logFailure(u"language zh-CN"_s);
        co_return;
    }
    // The service may be destroyed while the previous step is suspended, hence the second null
    // test before it is used.
    if (!tts || !co_await tts->setSpeechRate(0.5)) {
        logFailure(u"speech rate"_s);
        co_return;
    }
    if (!tts || !co_await tts->setVolume(1.0)) {
        logFailure(u"volume"_s);
        co_return;
    }
    g_initialised = true;
}

// Takes text by value so that the coroutine frame owns it across suspensions.
QCoro::Task<> TtsHelper::speakInterrupted(QString text)
{
    if (text.isEmpty())
        co_return;
    const QString cleaned = _removeEmoji(text);
    if (cleaned.trimmed().isEmpty())
        co_return;
    const QPointer<TtsService> tts = service();
    if (!tts) {
        logFailure(u"no speech service"_s);
        co_return;
    }
    if (!co_await tts->stop()) {
        logFailure(u"stop"_s);
        co_return;
    }
    if (!tts || !co_await tts->speak(cleaned))
        logFailure(u"speak"_s);
}

QCoro::Task<> TtsHelper::stop()
{
    const QPointer<TtsService> tts = service();
    if (!tts) {
        logFailure(u"no speech service"_s);
        co_return;
    }
    if (!co_await tts->stop())
        logFailure(u"stop"_s);
}

QString TtsHelper::_removeEmoji(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar unit = text.at(i);
        // A pair makes one code point; a lone surrogate stands for itself and is kept.
        const bool pair = unit.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate();
        // U+1F600 arrives as two units, is dropped as one code point and moves i on by 2.
        const char32_t cp = pair ? QChar::surrogateToUcs4(unit, text.at(i + 1)) : unit.unicode();
        const qsizetype len = pair ? 2 : 1;
        if (!isSpokenEmoji(cp))
            out.append(QStringView(text).mid(i, len));
        i += len;
    }
    return out;
}

void TtsHelper::resetForTest()
{
    g_initialised = false;
}

} // namespace quendra
