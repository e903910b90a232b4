#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quendra {

class Random;

/// One drawn reward: its text and its chance in percent.
struct GachaResult
{
    QString rewardName;
    double chance = 0;

    bool operator==(const GachaResult &) const = default;
};

/// Draws from a reward pool used as a weighted list: a text entered three times is three times
/// as likely as one entered once.
class GachaDraw
{
public:
    /// Occurrences of text (exact equality) / pool length × 100; 0 for an empty pool.
    static double chanceOf(const QString &text, const QStringList &pool);
    /// count / length × 100; 0 when length is 0.
    static double chanceOfCount(int count, int length);
    /// times independent draws, each a uniform index into pool from random; none from an empty pool.
    static QList<GachaResult> draw(const QStringList &pool, int times, Random &random);
};

} // namespace quendra
