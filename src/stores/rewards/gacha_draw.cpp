/*
 * Turns a reward pool into drawn results, each carrying its chance in percent. draw() picks random
 * indices, so duplicates raise both the odds and the reported chance. Entries stay in the pool, so
 * one text can come up repeatedly.
 */
#include "gacha_draw.h"

#include "platform/clock.h"

#include <QHash>

namespace quendra {

double GachaDraw::chanceOf(const QString &text, const QStringList &pool)
{
    return chanceOfCount(int(pool.count(text)), int(pool.size()));
}

double GachaDraw::chanceOfCount(int count, int length)
{
    // Multiplied first: 3 of 20 is exactly 15, where 3 / 20 × 100 lands a hair above.
    return length > 0 ? count * 100.0 / length : 0;
}

QList<GachaResult> GachaDraw::draw(const QStringList &pool, int times, Random &random)
{
    QList<GachaResult> results;
    if (pool.isEmpty())
        return results;
    // Counted once up front, so a draw needs a lookup instead of a scan of the pool.
    QHash<QString, int> counts;
    for (const QString &text : pool)
        ++counts[text];
    const int length = int(pool.size());
    for (int i = 0; i < times; ++i) {
        const QString &text = pool.at(random.nextInt(length));
        results.append({ text, chanceOfCount(counts.value(text), length) });
    }
    return results;
}

} // namespace quendra
