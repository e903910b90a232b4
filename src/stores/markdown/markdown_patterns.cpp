/*
 * Rewrites a pattern for PCRE in one pass from left to right, tracking whether it is inside a
 * character class, and compiles the result.
 */
#include "markdown_patterns.h"

using namespace Qt::StringLiterals;

namespace quendra {

QRegularExpression markdownPattern(const QString &pattern)
{
    QString out;
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\\' && i + 1 < pattern.size()) {
            const QChar d = pattern.at(++i);
            if (d == u'd') {
                // Inside a class only the range is added, since the brackets are already there.
                out += inClass ? u"0-9"_s : u"[0-9]"_s;
            } else if (d == u'u' && i + 4 < pattern.size()) {
                out += u"\\x{"_s + pattern.mid(i + 1, 4) + u'}';
                i += 4;
            } else {
                // Copying both characters keeps an escaped bracket from switching inClass.
                out += c;
                out += d;
            }
        } else if (c == u'[' && !inClass) {
            inClass = true;
            out += c;
        } else if (c == u']' && inClass) {
            inClass = false;
            out += c;
        } else if (c == u'.' && !inClass) {
            out += u"[^\\n\\r\\x{2028}\\x{2029}]"_s;
        } else {
            out += c;
        }
    }
    QRegularExpression re(out, QRegularExpression::UseUnicodePropertiesOption);
    Q_ASSERT_X(re.isValid(), "markdownPattern", qPrintable(re.errorString()));
    return re;
}

} // namespace quendra
