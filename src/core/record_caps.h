#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

/// The most one record may hold: the backend refuses more, so the app says so while the user
/// types. Lengths are QString::size(), UTF-16 units, the backend's measure, so both agree on
/// every text, emoji included.
namespace quendra::limits {

/// Names, step texts, tips, reward texts, colours.
constexpr qsizetype kShortText = 1'000;
/// Task and template notes, the user's self-description.
constexpr qsizetype kLongText = 20'000;
/// Steps of one task or template, all levels together.
constexpr qsizetype kSteps = 1'000;
constexpr int kStepDepth = 16;
/// Tips of one account.
constexpr qsizetype kTips = 1'000;
/// Entries of the reward pool, repeats included.
constexpr qsizetype kPoolEntries = 1'000;

/// "<what>太长（最多 max 字）" once length passes max; empty up to it.
inline QString tooLongText(const QString &what, qsizetype length, qsizetype max)
{
    using namespace Qt::StringLiterals;
    if (length <= max)
        return {};
    return what + u"太长（最多 %1 字）"_s.arg(max);
}

/// The same for the first of texts that passes max.
inline QString tooLongText(const QString &what, const QStringList &texts, qsizetype max)
{
    for (const QString &text : texts) {
        if (text.size() > max)
            return tooLongText(what, text.size(), max);
    }
    return {};
}

/// The same for the first line of text that passes max, each line measured without the blanks
/// around it (what the add sheet and the step editors keep of a line).
inline QString tooLongLine(const QString &what, QStringView text, qsizetype max)
{
    for (QStringView line : text.tokenize(u'\n')) {
        if (line.trimmed().size() > max)
            return tooLongText(what, line.trimmed().size(), max);
    }
    return {};
}

/// "<what>太多（最多 max <unit>）" once count passes max; empty up to it.
inline QString tooManyText(
    const QString &what, qsizetype count, qsizetype max, const QString &unit = QStringLiteral("个"))
{
    using namespace Qt::StringLiterals;
    if (count <= max)
        return {};
    return what + u"太多（最多 %1 "_s.arg(max) + unit + u'）';
}

} // namespace quendra::limits
