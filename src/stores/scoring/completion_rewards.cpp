/*
 * Works out what completing a task pays. comboCount() derives the chain length from completion
 * times, taskPay() turns a chain length and a level into a range of points, and drawAmount() picks
 * one amount from a range. Nothing is kept between calls.
 */
#include "completion_rewards.h"

#include "platform/clock.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace quendra::rewards {

int basePoints(std::optional<int> level)
{
    const int value = level.value_or(0);
    // A missing level counts as 0 and so pays 500, as does level 6.
    return value >= 1 && value <= 5 ? value * 1000 : 500;
}

qint64 roundHalfAwayFromZero(double value)
{
    return qint64(std::round(value)); // std::round rounds halves away from zero
}

namespace {

QList<DateTime> sortedCompletions(const TodoList &todos)
{
    QList<DateTime> times;
    for (const TodoPtr &todo : todos) {
        if (todo && todo->completeTime)
            times.append(*todo->completeTime);
    }
    std::sort(times.begin(), times.end());
    return times;
}

} // namespace

int comboCount(const TodoList &todos)
{
    const QList<DateTime> times = sortedCompletions(todos);
    if (times.size() < 2)
        return int(times.size());
    int count = 1;
    // Walks back from the newest completion to the first wide gap: for 9:00, 11:00, 11:50 and
    // 12:30 the gaps are 40, 50 and 120 minutes, so the count is 3.
    for (qsizetype i = times.size() - 1; i > 0; --i) {
        // Whole minutes, truncated toward zero.
        const qint64 minutes = times.at(i - 1).usecsTo(times.at(i)) / (60LL * 1000 * 1000);
        // A gap of 60 min 59 s truncates to 60 and still chains; 61 min breaks.
        if (std::abs(minutes) > comboGapMinutes)
            break;
        ++count;
    }
    return count;
}

std::optional<DateTime> latestCompletion(const TodoList &todos)
{
    std::optional<DateTime> latest;
    for (const TodoPtr &todo : todos) {
        if (todo && todo->completeTime && (!latest || *todo->completeTime > *latest))
            latest = todo->completeTime;
    }
    return latest;
}

TaskPay taskPay(std::optional<int> level, int comboCount)
{
    const int a = basePoints(level);
    // Level 2 in a combo of 3: a = 2000, b = 3000, c = 1600, so the range is 4600 to 5000.
    const qint64 b = roundHalfAwayFromZero(comboCount * a * 0.5);
    const qint64 c = roundHalfAwayFromZero(a * 0.8);
    return { b + c, b + a };
}

qint64 drawAmount(int min, int max, Random &random)
{
    const qint64 span = qint64(max) - min;
    // The + 1 makes max reachable: for 1 to 1000 the offset runs from 0 to 999.
    return min + (span > 0 ? random.nextInt(int(std::min<qint64>(span + 1, INT_MAX))) : 0);
}

} // namespace quendra::rewards
