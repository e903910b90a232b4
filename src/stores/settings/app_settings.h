/*
 * Declares the settings object that C++ and QML share. Each property binds a getter on a plain
 * field to a setter and a change signal, so QML bindings follow changes made from either side.
 * Start-up code must wait for init() before relying on the values, because the field initialisers
 * answer until then.
 */
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

class PreferencesService;

/// The user's local preferences. One instance, filled by init() during start-up; setters change
/// memory at once and write through without waiting.
class AppSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool vibrationEnabled READ vibrationEnabled WRITE setVibrationEnabled NOTIFY vibrationEnabledChanged)
    Q_PROPERTY(bool confettiEnabled READ confettiEnabled WRITE setConfettiEnabled NOTIFY confettiEnabledChanged)
    Q_PROPERTY(bool autoReadTask READ autoReadTask WRITE setAutoReadTask NOTIFY autoReadTaskChanged)
    Q_PROPERTY(bool showTimer READ showTimer WRITE setShowTimer NOTIFY showTimerChanged)
    Q_PROPERTY(bool showTimer24Hours READ showTimer24Hours WRITE setShowTimer24Hours NOTIFY showTimer24HoursChanged)
    Q_PROPERTY(int lotteryPoints READ lotteryPoints WRITE setLotteryPoints NOTIFY lotteryPointsChanged)
    Q_PROPERTY(bool showHourCount READ showHourCount WRITE setShowHourCount NOTIFY showHourCountChanged)
    Q_PROPERTY(TipDisplayMode tipDisplayMode READ tipDisplayMode WRITE setTipDisplayMode NOTIFY tipDisplayModeChanged)
    Q_PROPERTY(bool minimalMode READ minimalMode WRITE setMinimalMode NOTIFY minimalModeChanged)
    /// How finely the break-down panel asks the AI to cut a task: "粗 / 标准 / 细".
    Q_PROPERTY(DecomposeGranularity decomposeGranularity READ decomposeGranularity WRITE setDecomposeGranularity NOTIFY
            decomposeGranularityChanged)

public:
    // Stored by number (banner 0, startupFullscreen 1), so reordering changes the meaning of saved
    // values. A further mode also needs the range check in init() widened, or it reads back as
    // banner.
    enum class TipDisplayMode { banner, startupFullscreen };
    // Gives the enum the meta-data from which tipDisplayModeText() takes its names.
    Q_ENUM(TipDisplayMode)
    enum class DecomposeGranularity { coarse, standard, fine };
    // Stored by number as well: coarse 0, standard 1, fine 2. init() turns other numbers into
    // standard.
    Q_ENUM(DecomposeGranularity)

    static AppSettings &instance();
    // Called by the QML engine to obtain the singleton; it returns the same object as instance().
    static AppSettings *create(QQmlEngine *, QJSEngine *);

    /// Reads every key from the preference store; absent keys take their defaults.
    QCoro::Task<> init();

    // The getters never touch the store, so they are cheap enough for bindings and never wait.
    bool vibrationEnabled() const { return m_vibrationEnabled; }
    bool confettiEnabled() const { return m_confettiEnabled; }
    bool autoReadTask() const { return m_autoReadTask; }
    bool showTimer() const { return m_showTimer; }
    bool showTimer24Hours() const { return m_showTimer24Hours; }
    int lotteryPoints() const { return m_lotteryPoints; }
    bool showHourCount() const { return m_showHourCount; }
    TipDisplayMode tipDisplayMode() const { return m_tipDisplayMode; }
    bool minimalMode() const { return m_minimalMode; }
    DecomposeGranularity decomposeGranularity() const { return m_decomposeGranularity; }

    // Call the setters only after init() has finished: before it has found the store a value
    // reaches memory alone, and init() then overwrites it.
    void setVibrationEnabled(bool value);
    void setConfettiEnabled(bool value);
    void setAutoReadTask(bool value);
    void setShowTimer(bool value);
    void setShowTimer24Hours(bool value);
    void setLotteryPoints(int value);
    void setShowHourCount(bool value);
    void setTipDisplayMode(TipDisplayMode value);
    void setMinimalMode(bool value);
    void setDecomposeGranularity(DecomposeGranularity value);

    /// "TipDisplayMode.banner" / "TipDisplayMode.startupFullscreen".
    static QString tipDisplayModeText(TipDisplayMode mode);

Q_SIGNALS:
    // init() emits each of these once, changed or not; the setters emit only when the value
    // differs.
    void vibrationEnabledChanged();
    void confettiEnabledChanged();
    void autoReadTaskChanged();
    void showTimerChanged();
    void showTimer24HoursChanged();
    void lotteryPointsChanged();
    void showHourCountChanged();
    void tipDisplayModeChanged();
    void minimalModeChanged();
    void decomposeGranularityChanged();

private:
    // Private, so that instance() remains the one place where the object is made.
    AppSettings() = default;
    // Does nothing while m_prefs is null.
    void write(const QString &key, const QVariant &value);

    // Not owned. It is null before init() and turns null again if the service is destroyed, after
    // which changes stay in memory.
    QPointer<PreferencesService> m_prefs;
    // These initialisers count only until init() replaces them with stored values or its own
    // defaults.
    bool m_vibrationEnabled = true;
    bool m_confettiEnabled = true;
    bool m_autoReadTask = true;
    bool m_showTimer = true;
    // Differs from the default in init(), which is true when the key is absent.
    bool m_showTimer24Hours = false;
    int m_lotteryPoints = 50;
    bool m_showHourCount = false;
    TipDisplayMode m_tipDisplayMode = TipDisplayMode::banner;
    bool m_minimalMode = false;
    DecomposeGranularity m_decomposeGranularity = DecomposeGranularity::standard;
};

} // namespace quendra
