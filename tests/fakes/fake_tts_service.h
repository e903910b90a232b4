#pragma once

#include "platform/tts_service.h"

#include <QSet>
#include <QStringList>

namespace quendra::test {

/// Text-to-speech that records every call as "name(argument)" and fails the calls it is told to.
class FakeTtsService : public TtsService
{
    Q_OBJECT
public:
    using TtsService::TtsService;

    QCoro::Task<bool> setLanguage(const QString &language) override { co_return record(u"setLanguage", language); }
    QCoro::Task<bool> setSpeechRate(double rate) override { co_return record(u"setSpeechRate", QString::number(rate)); }
    QCoro::Task<bool> setVolume(double volume) override { co_return record(u"setVolume", QString::number(volume)); }
    QCoro::Task<bool> speak(const QString &text) override { co_return record(u"speak", text); }
    QCoro::Task<bool> stop() override { co_return record(u"stop", QString()); }

    QStringList calls;
    /// Names of the calls that fail.
    QSet<QString> failing;

private:
    bool record(QStringView name, const QString &argument)
    {
        calls.append(name + u'(' + argument + u')');
        return !failing.contains(name.toString());
    }
};

/// A haptic service with impact taps that counts the heavy ones.
class FakeHapticTaps : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE void heavyImpact() { ++heavyTaps; }

    int heavyTaps = 0;
};

} // namespace quendra::test
