#pragma once

#include "date_time.h"
#include "todo.h"

#include <optional>

namespace quendra {

class Random;

/// The arguments of a reward payout; the defaults are those of a small success.
struct SmallReward
{
    int comboCount = 0;
    bool isShowPointAnimation = true;
    bool isTaskCompletion = false;
    int min = 1;
    int max = 1000;
    /// The confetti's lifetime in animation frames.
    int tick = 300;
};

/// The arithmetic of completion rewards: base pay by level, the combo chain and rounding.
namespace rewards {

/// Neighbouring completions at most this many whole minutes apart chain into a combo.
constexpr int comboGapMinutes = 60;
/// A combo stays alive this long after its latest completion.
constexpr int comboWindowSeconds = 3600;

/// Base points of a task (hundredths): 1000 × level for levels 1 to 5, else 500.
int basePoints(std::optional<int> level);
/// Nearest integer, halves away from zero.
qint64 roundHalfAwayFromZero(double value);
/// Length of the newest chain of completions whose neighbours lie at most 60 whole minutes apart.
int comboCount(const TodoList &todos);
/// The latest completion time among todos, if any task is completed.
std::optional<DateTime> latestCompletion(const TodoList &todos);

/// What completing a task of level with comboCount tasks in its combo pays.
struct TaskPay
{
    qint64 min = 0;
    qint64 max = 0;
};
TaskPay taskPay(std::optional<int> level, int comboCount);

/// An amount drawn uniformly from [min, max] (min when max is not above it).
qint64 drawAmount(int min, int max, Random &random);

} // namespace rewards

} // namespace quendra
