#pragma once

#include <QString>

namespace quendra {

/// Whether text holds an emoji-like UTF-16 code unit anywhere: ©, ®, U+2000–U+3300, or a high
/// surrogate D83C–D83E followed by a unit in D000–DFFF.
bool isEmoji(const QString &text);

/// A task name as the task card shows it: the leading emoji (empty when none) and the title.
struct EmojiTitle
{
    QString emoji;
    QString title;
};

/// Splits off the first user-perceived character when it is emoji-like; a name that is only an
/// emoji keeps it as its title too.
EmojiTitle splitEmojiTitle(const QString &name);

} // namespace quendra
