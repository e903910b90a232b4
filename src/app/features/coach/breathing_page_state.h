#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quendra {

class Timer;

/// The breathing exercise: three 16-second cycles of inhale, hold, exhale, hold on the
/// injectable clock, from the moment the screen opens; then it stands finished.
class BreathingPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString stageName READ stageName NOTIFY stepped)
    Q_PROPERTY(QColor stageColor READ stageColor NOTIFY stepped)
    /// Whole seconds left in the stage.
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY stepped)
    /// The circle's size relative to its full 200: 0.5 to 1.0.
    Q_PROPERTY(double circleScale READ circleScale NOTIFY stepped)
    Q_PROPERTY(int completedCycles READ completedCycles NOTIFY stepped)
    Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged)

public:
    /// One update per display frame.
    static constexpr qint64 frameMs = 16;

    explicit BreathingPageState(QObject *parent = nullptr);

    QString stageName() const;
    QColor stageColor() const;
    int remainingSeconds() const { return m_remainingSeconds; }
    double circleScale() const { return m_scale; }
    int completedCycles() const { return m_completedCycles; }
    bool finished() const { return m_finished; }
    int stage() const { return m_stage; }

Q_SIGNALS:
    void stepped();
    void finishedChanged();

private:
    void update();

    Timer *m_timer;
    qint64 m_startMs;
    int m_stage = 0;
    int m_remainingSeconds = 0;
    double m_scale = 0.5;
    int m_completedCycles = 0;
    bool m_finished = false;
};

} // namespace quendra
