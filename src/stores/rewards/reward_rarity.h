#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// The grade a drawn reward is shown with, rarest first; the value is the grade's index.
enum class RewardRarity { sp, ssr, sr, r, n };

/// Labels and colours of the grades, and the grade of a chance. QML gets the same by index.
class RewardRarityUtil : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static RewardRarityUtil *create(QQmlEngine *, QJSEngine *);

    static QString label(RewardRarity rarity);
    static QColor color(RewardRarity rarity);
    static QColor badgeBackground(RewardRarity rarity);
    /// The grade's colour at 30 % opacity.
    static QColor getBorderColor(RewardRarity rarity);
    /// The grade of a chance in percent: SP below 5, SSR below 10, SR below 15, R below 30, N
    /// from 30 on; 0 % and below is N too.
    static RewardRarity rarityForChance(double chance);

    Q_INVOKABLE QString labelAt(int rarity) const { return label(fromIndex(rarity)); }
    Q_INVOKABLE QColor colorAt(int rarity) const { return color(fromIndex(rarity)); }
    Q_INVOKABLE QColor badgeBackgroundAt(int rarity) const { return badgeBackground(fromIndex(rarity)); }
    Q_INVOKABLE QColor borderColorAt(int rarity) const { return getBorderColor(fromIndex(rarity)); }
    Q_INVOKABLE int rarityIndexForChance(double chance) const { return int(rarityForChance(chance)); }

private:
    RewardRarityUtil() = default;
    /// Out-of-range indices read as N.
    static RewardRarity fromIndex(int index);
};

} // namespace quendra
