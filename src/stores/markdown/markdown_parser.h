#pragma once

#include "markdown_node.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace quendra {

/// The lines of one parse and where it stands.
struct ParserState
{
    QStringList lines;
    qsizetype index = 0;
};

/// The coach's markdown dialect: every line is a block of its own (never joined into
/// paragraphs); lists nest by indentation. Accepts any text, including any prefix of a document.
class MarkdownParser
{
public:
    explicit MarkdownParser(QString source)
        : m_source(std::move(source))
    { }

    /// The top-level blocks, top to bottom.
    QList<MarkdownNode> parse() const;

    /// One list node starting at the current line (a list line), consuming its lines.
    static MarkdownNode parseList(ParserState &state, const QRegularExpression &listPattern);
    /// The length of the line's indentation group, 0 when it is no list line.
    static int getIndentLevel(const QString &line, const QRegularExpression &listPattern);

    static const QRegularExpression &headingPattern();
    static const QRegularExpression &listLinePattern();
    static const QRegularExpression &imagePattern();

private:
    QString m_source;
};

} // namespace quendra
