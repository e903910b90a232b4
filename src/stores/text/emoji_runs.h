#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace quendra {

/// The colour emoji font every emoji is drawn with.
inline const QString kEmojiFontFamily = QStringLiteral("Noto Color Emoji");

/// One emoji sequence in a text: a pictograph with the marks that belong to it (variation
/// selector, skin tone, keycap, zero-width joiners and the pictographs they join, tags, a pair
/// of regional indicators).
struct EmojiRun
{
    qsizetype start = 0;
    qsizetype length = 0;
};

/// The emoji sequences of text, in order.
QList<EmojiRun> emojiRuns(QStringView text);

/// text to draw in the colour emoji font: without U+FE0F. Qt 6.4 hands the selector to the
/// shaper as a glyph of its own, which breaks the font's ligatures for 🏳️‍🌈 and 1️⃣; the
/// font alone already gives the emoji presentation.
QString emojiGlyphs(QStringView text);

/// text as rich text in which each emoji sequence is set in the colour emoji font, everything
/// else escaped and in the surrounding font. Qt 6.4 picks a font per character, so without it
/// a sequence whose parts also exist in a text font (♂ in 🧍‍♂️, ✍ in ✍️) splits into a
/// colour glyph and a monochrome one.
QString emojiRichText(const QString &text);

} // namespace quendra
