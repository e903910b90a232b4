#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quendra {

class Timer;

/// The timeline of a point card: the total counts up while the card slides down and fades in,
/// holds for 900 ms, then slides up and fades out. Driven by the injectable clock.
class PointCardAnimation : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qint64 fromPoints READ fromPoints WRITE setFromPoints NOTIFY pointsChanged)
    Q_PROPERTY(qint64 toPoints READ toPoints WRITE setToPoints NOTIFY pointsChanged)
    /// The total as shown at this frame (hundredths).
    Q_PROPERTY(qint64 shownPoints READ shownPoints NOTIFY shownPointsChanged)
    /// "+12.34": the amount won, two decimals.
    Q_PROPERTY(QString amountText READ amountText NOTIFY pointsChanged)
    /// The running total shown, two decimals.
    Q_PROPERTY(QString totalText READ totalText NOTIFY shownPointsChanged)
    /// Vertical offset as a fraction of the card's own height (negative is up).
    Q_PROPERTY(double offset READ offset NOTIFY frameChanged)
    Q_PROPERTY(double opacity READ opacity NOTIFY frameChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)

public:
    enum class Phase { idle, countUp, hold, exit, finished };
    Q_ENUM(Phase)

    static constexpr int countUpMs = 1000;
    static constexpr int appearMs = 380;
    static constexpr int holdMs = 900;
    static constexpr int exitMs = 260;
    static constexpr int frameMs = 16;

    explicit PointCardAnimation(QObject *parent = nullptr);
    ~PointCardAnimation() override;

    qint64 fromPoints() const { return m_from; }
    void setFromPoints(qint64 points);
    qint64 toPoints() const { return m_to; }
    void setToPoints(qint64 points);
    qint64 shownPoints() const { return m_shown; }
    QString amountText() const;
    QString totalText() const;
    double offset() const { return m_offset; }
    double opacity() const { return m_opacity; }
    Phase phase() const { return m_phase; }

    /// Starts the count-up and the appearance together.
    Q_INVOKABLE void start();
    /// Stops at once (the hold timer too); no exit, no finished().
    Q_INVOKABLE void cancel();

    /// Hundredths as a display text with two decimals ("1234" → "12.34").
    static QString pointsText(qint64 hundredths);
    static QEasingCurve easeInOut();
    static QEasingCurve easeOutBack();
    static QEasingCurve easeOut();
    static QEasingCurve easeIn();

Q_SIGNALS:
    void pointsChanged();
    void shownPointsChanged();
    void frameChanged();
    void phaseChanged();
    /// The exit has completed: the card may go.
    void finished();

private:
    void _setPhase(Phase phase);
    void _frame();
    void _countUpDone();
    void _startExit();
    void _exitDone();
    void _setShown(qint64 shown);
    void _setFrame(double offset, double opacity);
    qint64 _elapsed() const;

    qint64 m_from = 0;
    qint64 m_to = 0;
    qint64 m_shown = 0;
    double m_offset = -0.3;
    double m_opacity = 0;
    Phase m_phase = Phase::idle;
    qint64 m_phaseStart = 0;
    QPointer<Timer> m_frameTimer;
    QPointer<Timer> m_phaseTimer;
};

} // namespace quendra
