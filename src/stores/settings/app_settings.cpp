/*
 * Keeps the user's settings in memory and mirrors changes to the preference store. init() finds
 * the store in the PlatformRegistry, loads it and fills the fields, so the host must have
 * registered the service before then. From there on getters read memory only, while setters update
 * the field, hand the value to write() and signal a real change. Without a store the object still
 * works, but its values last only for this run.
 */
#include "app_settings.h"

#include "platform/platform_registry.h"
#include "platform/preferences_service.h"

#include <QJSEngine>
#include <QMetaEnum>

using namespace Qt::StringLiterals;

namespace quendra {

namespace key {
// init() and the setters share these constants. Changing a text orphans the values already stored
// under it, and the setting falls back to its default.
const auto vibrationEnabled = u"vibration_enabled"_s;
const auto confettiEnabled = u"confetti_enabled"_s;
const auto autoReadTask = u"auto_read_task"_s;
const auto showTimer = u"show_timer"_s;
const auto showTimer24Hours = u"show_timer_24_hours"_s;
const auto lotteryPoints = u"lottery_points"_s;
const auto showHourCount = u"show_hour_count"_s;
const auto tipDisplayMode = u"tip_display_mode"_s;
const auto minimalMode = u"minimal_mode"_s;
const auto decomposeGranularity = u"decompose_granularity"_s;
} // namespace key

AppSettings &AppSettings::instance()
{
    static AppSettings *settings = new AppSettings; // lives until exit, like every store
    return *settings;
}

AppSettings *AppSettings::create(QQmlEngine *, QJSEngine *)
{
    // The engine would otherwise take ownership of the singleton and could delete it while C++
    // still uses it.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

QCoro::Task<> AppSettings::init()
{
    // Null when nothing is registered under this name or the object is of another type; the reads
    // below then yield the defaults.
    m_prefs = PlatformRegistry::instance().lookup<PreferencesService>(channel::preferences);
    // Must finish before the first read, since the store answers from memory that load() fills.
    if (m_prefs)
        co_await m_prefs->load();
    // The default covers three cases: no store, no such key, and a stored value of an unsuitable
    // type.
    auto readBool
        = [this](const QString &k, bool absent) { return m_prefs ? m_prefs->getBool(k).value_or(absent) : absent; };
    auto readInt
        = [this](const QString &k, qint64 absent) { return m_prefs ? m_prefs->getInt(k).value_or(absent) : absent; };

    // Every field is overwritten, so a fresh installation runs with the "absent" column.
    m_vibrationEnabled = readBool(key::vibrationEnabled, true);
    m_confettiEnabled = readBool(key::confettiEnabled, true);
    m_autoReadTask = readBool(key::autoReadTask, true);
    m_showTimer = readBool(key::showTimer, true);
    m_showTimer24Hours = readBool(key::showTimer24Hours, true);
    m_lotteryPoints = int(readInt(key::lotteryPoints, 50));
    m_showHourCount = readBool(key::showHourCount, false);
    const qint64 mode = readInt(key::tipDisplayMode, 0);
    // Checked as qint64 before the cast, so the enum never holds an undefined value: a stored 2
    // becomes banner.
    m_tipDisplayMode = (mode < 0 || mode > 1) ? TipDisplayMode::banner : TipDisplayMode(mode);
    m_minimalMode = readBool(key::minimalMode, false);
    const qint64 granularity = readInt(key::decomposeGranularity, qint64(DecomposeGranularity::standard));
    m_decomposeGranularity
        = (granularity < 0 || granularity > 2) ? DecomposeGranularity::standard : DecomposeGranularity(granularity);

    // Signalled only after the last field is set, so a handler reading several settings sees a
    // complete set. These fire even for values that did not change.
    Q_EMIT vibrationEnabledChanged();
    Q_EMIT confettiEnabledChanged();
    Q_EMIT autoReadTaskChanged();
    Q_EMIT showTimerChanged();
    Q_EMIT showTimer24HoursChanged();
    Q_EMIT lotteryPointsChanged();
    Q_EMIT showHourCountChanged();
    Q_EMIT tipDisplayModeChanged();
    Q_EMIT minimalModeChanged();
    Q_EMIT decomposeGranularityChanged();
}

void AppSettings::write(const QString &k, const QVariant &value)
{
    // The result is dropped, so a failed write goes unnoticed here and the new value stays in
    // memory.
    if (m_prefs)
        m_prefs->setValue(k, value); // not waited for: memory already holds the value
}

// The value is written even when it equals the current one, so choosing a default explicitly still
// stores it; only the signal depends on a change. Setting lotteryPoints to 50 while it is 50
// writes 50 and emits nothing. keyName serves twice, as the constant in key and as the start of
// the signal's name, so the two must match.
#define QUENDRA_SETTER(Name, field, keyName, Type, stored)                                                             \
    void AppSettings::set##Name(Type value)                                                                            \
    {                                                                                                                  \
        const bool changed = field != value;                                                                           \
        field = value;                                                                                                 \
        write(key::keyName, stored);                                                                                   \
        if (changed)                                                                                                   \
            Q_EMIT keyName##Changed();                                                                                 \
    }

// Enums are stored as qint64 because getInt() accepts only integer types; a QVariant holding the
// enum type itself would read back as absent.
QUENDRA_SETTER(VibrationEnabled, m_vibrationEnabled, vibrationEnabled, bool, QVariant(value))
QUENDRA_SETTER(ConfettiEnabled, m_confettiEnabled, confettiEnabled, bool, QVariant(value))
QUENDRA_SETTER(AutoReadTask, m_autoReadTask, autoReadTask, bool, QVariant(value))
QUENDRA_SETTER(ShowTimer, m_showTimer, showTimer, bool, QVariant(value))
QUENDRA_SETTER(ShowTimer24Hours, m_showTimer24Hours, showTimer24Hours, bool, QVariant(value))
QUENDRA_SETTER(LotteryPoints, m_lotteryPoints, lotteryPoints, int, QVariant(qint64(value)))
QUENDRA_SETTER(ShowHourCount, m_showHourCount, showHourCount, bool, QVariant(value))
QUENDRA_SETTER(TipDisplayMode, m_tipDisplayMode, tipDisplayMode, TipDisplayMode, QVariant(qint64(value)))
QUENDRA_SETTER(MinimalMode, m_minimalMode, minimalMode, bool, QVariant(value))
QUENDRA_SETTER(
    DecomposeGranularity, m_decomposeGranularity, decomposeGranularity, DecomposeGranularity, QVariant(qint64(value)))

#undef QUENDRA_SETTER

QString AppSettings::tipDisplayModeText(TipDisplayMode mode)
{
    // The text is built from the enumerator's identifier, so renaming an enumerator changes what
    // callers receive.
    return u"TipDisplayMode."_s + QString::fromLatin1(QMetaEnum::fromType<TipDisplayMode>().valueToKey(int(mode)));
}

} // namespace quendra
