/*
 * Keeps the parsed nodes in step with the source text, parsing the whole text again on each real
 * change.
 */
#include "markdown_document.h"

#include "markdown_parser.h"

namespace quendra {

namespace {

QVariantList parseToVariant(const QString &source)
{
    QVariantList nodes;
    const QList<MarkdownNode> parsed = MarkdownParser(source).parse();
    for (const MarkdownNode &node : parsed)
        nodes.append(node.toVariant());
    return nodes;
}

} // namespace

MarkdownDocument::MarkdownDocument(QObject *parent)
    : QObject(parent)
    , m_nodes(parseToVariant(QString())) // an empty text is one empty paragraph
{ }

void MarkdownDocument::setSource(const QString &source)
{
    if (m_source == source)
        return;
    m_source = source;
    m_nodes = parseToVariant(source);
    // Both members are already updated, so a handler of the first signal reads nodes that match
    // the source.
    Q_EMIT sourceChanged();
    Q_EMIT nodesChanged();
}

} // namespace quendra
