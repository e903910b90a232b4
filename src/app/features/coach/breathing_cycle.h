#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace quendra {

/// The breathing exercise's fixed cycle: inhale, hold, exhale, hold.
namespace breathing {

struct Stage
{
    QString name;
    int seconds;
    /// Circle scale at the start and the end of the stage.
    double fromScale;
    double toScale;
};

/// Where in the cycle a moment falls.
struct Position
{
    int stage = 0;
    /// Whole seconds left in the stage, rounded up.
    int remainingSeconds = 0;
    double scale = 0.5;
};

constexpr qint64 cycleMs = 16'000;
constexpr int cycleCount = 3;

const QList<Stage> &stages();
/// The stage, its seconds left and the circle's scale at msIntoCycle (0 ≤ ms < cycleMs).
Position at(qint64 msIntoCycle);
/// The colour of a stage by its name (both holds share one); grey for any other name.
QColor colorForStage(const QString &name);

} // namespace breathing

} // namespace quendra
