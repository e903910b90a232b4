// libFuzzer target: the markdown parser and the inline-markup runs must accept any text.
#include "markdown/markdown_inline.h"
#include "markdown/markdown_parser.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace quendra;

namespace {

void walk(const MarkdownNode &node, int depth)
{
    if (depth > 10'000)
        std::abort(); // nesting can never be deeper than the number of lines
    if (node.type == QLatin1String("ul") || node.type == QLatin1String("ol") || node.type == QLatin1String("todo")) {
        const QVariantList items = node.data.toList();
        if (items.isEmpty())
            std::abort(); // a list always holds at least the line that started it
        for (const QVariant &value : items) {
            const QVariantMap data = MarkdownNode::fromVariant(value).data.toMap();
            (void)inlineSpans(data.value(QStringLiteral("text")).toString());
            const QVariantList children = data.value(QStringLiteral("children")).toList();
            for (const QVariant &child : children)
                walk(MarkdownNode::fromVariant(child), depth + 1);
        }
    } else if (node.type == QLatin1String("paragraph")) {
        const QString text = node.data.toString();
        qsizetype shown = 0;
        const QList<InlineSpan> spans = inlineSpans(text);
        for (const InlineSpan &span : spans)
            shown += span.text.size();
        if (shown > text.size())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // First byte picks how the rest becomes text: decoded UTF-8 (what the network gives) or raw
    // UTF-16 code units (lone surrogates included).
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    const QString text = (data[0] & 1) ? QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes), length / 2)
                                       : QString::fromUtf8(bytes, length);
    const QList<MarkdownNode> nodes = MarkdownParser(text).parse();
    if (nodes.isEmpty())
        std::abort(); // even the empty text is one paragraph
    for (const MarkdownNode &node : nodes)
        walk(node, 0);
    return 0;
}
