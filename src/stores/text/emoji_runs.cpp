/*
 * Scans text by code point for the stretches to draw as emoji and builds rich text from them.
 * emojiRuns decides from the first code point which form a sequence may take (regional indicators,
 * keycap or pictograph), reads on as far as that form reaches and joins touching runs.
 * emojiRichText walks the runs, escaping the text between them and wrapping each in a span once
 * emojiGlyphs has dropped its selectors. Starts and lengths count UTF-16 units, not code points.
 */
#include "emoji_runs.h"

#include <algorithm>
#include <iterator>

namespace quendra {

namespace {

bool isRegionalIndicator(char32_t c)
{
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

bool isSkinTone(char32_t c)
{
    return c >= 0x1F3FB && c <= 0x1F3FF;
}

bool isTag(char32_t c)
{
    return c >= 0xE0020 && c <= 0xE007F;
}

// Pictographs that are emoji by default, or may become one with a variation selector.
bool isPictograph(char32_t c)
{
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2190 && c <= 0x21FF) || (c >= 0x2300 && c <= 0x23FF)
        || (c >= 0x2460 && c <= 0x24FF) || (c >= 0x25A0 && c <= 0x27BF) || (c >= 0x2900 && c <= 0x297F)
        || (c >= 0x2B00 && c <= 0x2BFF) || c == 0x00A9 || c == 0x00AE || c == 0x203C || c == 0x2049 || c == 0x2122
        || c == 0x2139 || c == 0x3030 || c == 0x303D || c == 0x3297 || c == 0x3299;
}

// The pictographs below U+1F000 that are emoji without a selector (Emoji_Presentation).
bool isEmojiByDefault(char32_t c)
{
    static constexpr char32_t kDefaults[] = { 0x231A, 0x231B, 0x23E9, 0x23EA, 0x23EB, 0x23EC, 0x23F0, 0x23F3, 0x25FD,
        0x25FE, 0x2614, 0x2615, 0x267F, 0x2693, 0x26A1, 0x26AA, 0x26AB, 0x26BD, 0x26BE, 0x26C4, 0x26C5, 0x26CE, 0x26D4,
        0x26EA, 0x26F2, 0x26F3, 0x26F5, 0x26FA, 0x26FD, 0x2705, 0x270A, 0x270B, 0x2728, 0x274C, 0x274E, 0x2753, 0x2754,
        0x2755, 0x2757, 0x2795, 0x2796, 0x2797, 0x27B0, 0x27BF, 0x2B1B, 0x2B1C, 0x2B50, 0x2B55 };
    // Everything from U+1F000 up passes here, so the answer means something only for a code point
    // that isPictograph has already accepted.
    return c >= 0x1F000 || (c >= 0x2648 && c <= 0x2653)
        || std::find(std::begin(kDefaults), std::end(kDefaults), c) != std::end(kDefaults);
}

bool isKeycapBase(char32_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'#' || c == u'*';
}

// A cursor that reads whole code points. It is cheap to copy, and emojiRuns looks ahead with a
// copy that it assigns back only when the longer sequence holds.
struct Reader
{
    QStringView text;
    qsizetype pos = 0;

    bool atEnd() const { return pos >= text.size(); }
    char32_t peek(qsizetype *width = nullptr) const
    {
        // The 0 given at the end fits none of the mark, joiner or range tests, so callers may
        // compare a peek without asking atEnd first.
        if (atEnd())
            return 0;
        const QChar c = text.at(pos);
        if (c.isHighSurrogate() && pos + 1 < text.size() && text.at(pos + 1).isLowSurrogate()) {
            if (width)
                *width = 2;
            return QChar::surrogateToUcs4(c, text.at(pos + 1));
        }
        // A surrogate without its partner comes back as itself, one unit wide, so the scan still
        // moves on.
        if (width)
            *width = 1;
        return c.unicode();
    }
    // Needs text left to read: at the end width stays 1 and pos would run past the size.
    char32_t next()
    {
        qsizetype width = 1;
        const char32_t c = peek(&width);
        pos += width;
        return c;
    }
};

// Reads the marks that may follow a pictograph: a selector, a skin tone, a keycap, tags.
void readMarks(Reader &r)
{
    while (!r.atEnd()) {
        const char32_t c = r.peek();
        if (c == 0xFE0F || c == 0x20E3 || isSkinTone(c) || isTag(c))
            r.next();
        else
            break;
    }
}

} // namespace

QList<EmojiRun> emojiRuns(QStringView text)
{
    QList<EmojiRun> runs;
    Reader r { text };
    while (!r.atEnd()) {
        const qsizetype start = r.pos;
        const char32_t c = r.next();
        bool emoji = false;
        if (isRegionalIndicator(c)) {
            // Indicators are taken two at a time, so four in a row are read as two pairs. One
            // without a partner counts as an emoji too.
            if (isRegionalIndicator(r.peek()))
                r.next();
            emoji = true;
        } else if (isKeycapBase(c)) {
            // Only a keycap sequence makes a digit an emoji.
            Reader ahead = r;
            // The selector is optional: a 1 followed by U+FE0F U+20E3 and a 1 followed by U+20E3
            // alone both match. For "12" the copy is dropped and r stays just behind the 1.
            if (ahead.peek() == 0xFE0F)
                ahead.next();
            if (ahead.peek() == 0x20E3) {
                ahead.next();
                r = ahead;
                emoji = true;
            }
        } else if (isPictograph(c)) {
            // A pictograph that is text by default stays text without a selector.
            emoji = isEmojiByDefault(c) || r.peek() == 0xFE0F || r.peek() == 0x200D || isSkinTone(r.peek());
            // U+2764 alone stays text and r has moved past that one code point only; with U+FE0F
            // behind it the run is two units long.
            if (emoji) {
                readMarks(r);
                // Each turn takes a joiner, the code point after it and that one's marks. U+1F9CD
                // U+200D U+2642 U+FE0F gives one run of 2 + 1 + 1 + 1 = 5 units.
                while (r.peek() == 0x200D) {
                    Reader ahead = r;
                    ahead.next();
                    // A joiner with nothing behind it stays outside the run and is read as plain
                    // text on the next turn.
                    if (ahead.atEnd())
                        break;
                    ahead.next();
                    r = ahead;
                    readMarks(r);
                }
            }
        }
        if (emoji) {
            // Because touching sequences merge, the size of the list is not the number of emoji.
            if (!runs.isEmpty() && runs.last().start + runs.last().length == start)
                runs.last().length += r.pos - start; // neighbours share one span
            else
                runs.append({ start, r.pos - start });
        }
    }
    return runs;
}

QString emojiGlyphs(QStringView text)
{
    QString out = text.toString();
    out.remove(QChar(0xFE0F));
    return out;
}

QString emojiRichText(const QString &text)
{
    const QString open = QStringLiteral("<span style=\"font-family:'%1'\">").arg(kEmojiFontFamily);
    QString out;
    qsizetype done = 0;
    // Line breaks are replaced after the escaping, which would otherwise turn the <br> itself into
    // visible text.
    const auto plain = [&out, &text](qsizetype from, qsizetype to) {
        out += text.mid(from, to - from).toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
    };
    for (const EmojiRun &run : emojiRuns(text)) {
        plain(done, run.start);
        // Selectors are dropped only from the copy put in the span; run and done go on counting in
        // the original text and stay in step.
        out += open + emojiGlyphs(QStringView(text).mid(run.start, run.length)) + QLatin1String("</span>");
        done = run.start + run.length;
    }
    // The tail behind the last run, or the entire text when there are no runs.
    plain(done, text.size());
    return out;
}

} // namespace quendra
