/*
 * Turns markdown text into top-level blocks, working line by line with the index in ParserState as
 * the cursor. parse() tries the block kinds in a fixed order and falls back to a paragraph; each
 * branch must advance the cursor, or the loop would not end. List lines go to parseList(), which
 * calls itself for deeper indentation and leaves the cursor on the first line it does not take.
 */
#include "markdown_parser.h"

#include "markdown_patterns.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

struct ListLine
{
    QString kind; // "ul", "ol" or "todo"
    QString text;
    QString number;
    bool checked = false;
};

ListLine classify(const QRegularExpressionMatch &m)
{
    ListLine item;
    if (m.hasCaptured(2)) {
        // dash, blank, "[", mark, "]"
        item.kind = u"todo"_s;
        item.text = m.captured(2).mid(5).trimmed();
        item.checked = m.captured(3) == u"x";
    } else if (m.hasCaptured(4)) {
        item.kind = u"ul"_s;
        item.text = m.captured(4).mid(2).trimmed();
    } else {
        const QString rest = m.captured(5);
        // The first point ends the number: "3. v1.2" gives number "3" and text "v1.2".
        const qsizetype point = rest.indexOf(u'.');
        item.kind = u"ol"_s;
        item.number = rest.left(point).trimmed();
        item.text = rest.mid(point + 1).trimmed();
    }
    return item;
}

} // namespace

const QRegularExpression &MarkdownParser::headingPattern()
{
    static const QRegularExpression re = markdownPattern(u"^(#{1,6})\\s+(.*)"_s);
    return re;
}

const QRegularExpression &MarkdownParser::listLinePattern()
{
    static const QRegularExpression re = markdownPattern(u"^(\\s*)(?:(-\\s\\[( |x)\\].*)|(-\\s+.*)|(\\d+\\.\\s+.*))"_s);
    return re;
}

const QRegularExpression &MarkdownParser::imagePattern()
{
    static const QRegularExpression re = markdownPattern(u"^!\\[(.*?)\\]\\((.*?)\\)"_s);
    return re;
}

int MarkdownParser::getIndentLevel(const QString &line, const QRegularExpression &listPattern)
{
    const QRegularExpressionMatch m = listPattern.match(line);
    return m.hasMatch() ? int(m.capturedLength(1)) : 0;
}

MarkdownNode MarkdownParser::parseList(ParserState &state, const QRegularExpression &listPattern)
{
    const int listIndent = getIndentLevel(state.lines.value(state.index), listPattern);
    QString kind;
    QVariantList items;
    while (state.index < state.lines.size()) {
        const QRegularExpressionMatch m = listPattern.match(state.lines.at(state.index));
        if (!m.hasMatch())
            break;
        const int indent = int(m.capturedLength(1));
        // A shallower line belongs to an enclosing list, so it is left unread for the caller.
        if (indent < listIndent)
            break;
        const ListLine line = classify(m);
        if (kind.isEmpty())
            kind = line.kind;
        else if (kind != line.kind)
            break; // left for the caller, which starts a new list with it

        // Advancing before the look-ahead lets the nested call start on the child's line.
        ++state.index;
        QVariantMap data { { u"text"_s, line.text } };
        if (kind == u"ol")
            data.insert(u"number"_s, line.number);
        if (kind == u"todo")
            data.insert(u"checked"_s, line.checked);
        if (state.index < state.lines.size()) {
            const QRegularExpressionMatch next = listPattern.match(state.lines.at(state.index));
            // With "- a", "  - b", "- c" the indents are 0, 2, 0: b opens a list under a, and c
            // ends that list and becomes the second item of the outer one.
            if (next.hasMatch() && next.capturedLength(1) > indent)
                data.insert(u"children"_s, QVariantList { parseList(state, listPattern).toVariant() });
        }
        items.append(MarkdownNode { kind + u"_item"_s, data }.toVariant());
    }
    return { kind, items };
}

QList<MarkdownNode> MarkdownParser::parse() const
{
    ParserState state { m_source.split(u'\n'), 0 };
    const qsizetype n = state.lines.size();
    QList<MarkdownNode> nodes;
    while (state.index < n) {
        const QString line = state.lines.at(state.index);
        const QString trimmed = line.trimmed();

        if (trimmed.isEmpty()) {
            nodes.append({ u"paragraph"_s, QString() });
            // A run of blank lines gives one empty paragraph, unless it is close to the end.
            if (state.index + 1 < n - 2) {
                while (state.index + 1 < n && state.lines.at(state.index + 1).trimmed().isEmpty())
                    ++state.index;
            }
            ++state.index;
            continue;
        }
        if (trimmed == u"---") {
            nodes.append({ u"hr"_s, QVariant() });
            ++state.index;
            continue;
        }
        // Matched against the untrimmed line, so an indented "# a" is no heading; neither is "#a",
        // which lacks the white space.
        if (const QRegularExpressionMatch m = headingPattern().match(line); m.hasMatch()) {
            nodes.append({ u"header"_s,
                QVariantMap { { u"level"_s, int(m.capturedLength(1)) }, { u"text"_s, m.captured(2) } } });
            ++state.index;
            continue;
        }
        if (listLinePattern().match(line).hasMatch()) {
            // The line has just matched, so parseList() takes at least this one and the loop
            // advances.
            nodes.append(parseList(state, listLinePattern()));
            continue;
        }
        if (trimmed.startsWith(u"```")) {
            const QString language = trimmed.mid(3).trimmed();
            QString code;
            ++state.index;
            while (state.index < n) {
                // The increment also consumes the closing fence. Without one, the block runs to
                // the end of the text.
                const QString codeLine = state.lines.at(state.index++);
                if (codeLine.trimmed().startsWith(u"```"))
                    break;
                code += codeLine + u'\n';
            }
            nodes.append({ u"code"_s, QVariantMap { { u"language"_s, language }, { u"code"_s, code.trimmed() } } });
            continue;
        }
        if (const QRegularExpressionMatch m = imagePattern().match(trimmed); m.hasMatch()) {
            // Anything after the closing parenthesis is dropped.
            nodes.append({ u"image"_s, QVariantMap { { u"alt"_s, m.captured(1) }, { u"src"_s, m.captured(2) } } });
            ++state.index;
            continue;
        }
        nodes.append({ u"paragraph"_s, trimmed });
        ++state.index;
    }
    return nodes;
}

} // namespace quendra
