/*
 * Converts a node to and from its two-key map; a value that is no map gives an empty type and
 * invalid data.
 */
#include "markdown_node.h"

using namespace Qt::StringLiterals;

namespace quendra {

QVariantMap MarkdownNode::toVariant() const
{
    return { { u"type"_s, type }, { u"data"_s, data } };
}

MarkdownNode MarkdownNode::fromVariant(const QVariant &value)
{
    const QVariantMap map = value.toMap();
    return { map.value(u"type"_s).toString(), map.value(u"data"_s) };
}

} // namespace quendra
