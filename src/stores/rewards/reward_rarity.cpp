/*
 * Maps a draw chance to a grade, and a grade to its label and colours. The looks come from one
 * constant table indexed by the enum's value, so table and enum must keep the same order and
 * length. QML passes grades as integers, which fromIndex() brings into range before the table is
 * read.
 */
#include "reward_rarity.h"

#include <QJSEngine>
#include <array>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

struct Grade
{
    QStringView label;
    QRgb color;
    QRgb badge;
};

// In the order of RewardRarity.
constexpr std::array<Grade, 5> kGrades { {
    { u"SP", 0xFFB9A170, 0xFFF8F4EA },
    { u"SSR", 0xFFC48A8A, 0xFFF8EFEF },
    { u"SR", 0xFFA199BF, 0xFFF3F0F7 },
    { u"R", 0xFF8DA8C4, 0xFFEDF3F8 },
    { u"N", 0xFFA9B1BC, 0xFFF3F4F6 },
} };

const Grade &grade(RewardRarity rarity)
{
    // at() throws if the value lies outside the table.
    return kGrades.at(std::size_t(rarity));
}

} // namespace

RewardRarityUtil *RewardRarityUtil::create(QQmlEngine *, QJSEngine *)
{
    static auto *util = new RewardRarityUtil;
    QJSEngine::setObjectOwnership(util, QJSEngine::CppOwnership);
    return util;
}

QString RewardRarityUtil::label(RewardRarity rarity)
{
    return grade(rarity).label.toString();
}

QColor RewardRarityUtil::color(RewardRarity rarity)
{
    return QColor::fromRgba(grade(rarity).color);
}

QColor RewardRarityUtil::badgeBackground(RewardRarity rarity)
{
    return QColor::fromRgba(grade(rarity).badge);
}

QColor RewardRarityUtil::getBorderColor(RewardRarity rarity)
{
    QColor c = color(rarity);
    c.setAlphaF(0.3f);
    return c;
}

RewardRarity RewardRarityUtil::rarityForChance(double chance)
{
    // The negated test also sends NaN to N.
    if (!(chance > 0))
        return RewardRarity::n;
    // Upper bounds are exclusive: one entry in a pool of 20 is 5 % and already SSR, one in 21 is
    // about 4.76 % and SP.
    if (chance < 5)
        return RewardRarity::sp;
    if (chance < 10)
        return RewardRarity::ssr;
    if (chance < 15)
        return RewardRarity::sr;
    if (chance < 30)
        return RewardRarity::r;
    return RewardRarity::n;
}

RewardRarity RewardRarityUtil::fromIndex(int index)
{
    return index >= 0 && index < int(kGrades.size()) ? RewardRarity(index) : RewardRarity::n;
}

} // namespace quendra
