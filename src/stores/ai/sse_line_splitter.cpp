/*
 * Searches each chunk for line ends and carries the unfinished tail in m_pending to the next call.
 * Chunks must be fed in stream order, with finish after the last one.
 */
#include "sse_line_splitter.h"

namespace quendra {

QList<QByteArray> SseLineSplitter::feed(QByteArrayView chunk)
{
    if (!m_pastStart) {
        // A byte-order mark before the first line would hide its "data:"; it may come split.
        static constexpr QByteArrayView bom("\xEF\xBB\xBF");
        m_pending.append(chunk);
        // A first chunk of EF BB may still become the mark, so it waits for more bytes.
        if (m_pending.size() < bom.size() && bom.startsWith(m_pending))
            return {};
        m_pastStart = true;
        QByteArray start = std::exchange(m_pending, QByteArray());
        if (start.startsWith(bom))
            start.remove(0, bom.size());
        return feed(start);
    }
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < chunk.size(); ++i) {
        const char c = chunk[i];
        if (c != '\n' && c != '\r') {
            m_afterCr = false;
            continue;
        }
        // After "a\r" in one chunk and "\nb" in the next, the flag skips the "\n"; otherwise an
        // empty line would follow "a".
        if (c == '\n' && m_afterCr && i == start && m_pending.isEmpty()) {
            // second half of a "\r\n"
            m_afterCr = false;
            start = i + 1;
            continue;
        }
        m_pending.append(chunk.sliced(start, i - start));
        lines.append(std::exchange(m_pending, QByteArray()));
        m_afterCr = c == '\r';
        start = i + 1;
    }
    m_pending.append(chunk.sliced(start));
    return lines;
}

std::optional<QByteArray> SseLineSplitter::finish()
{
    m_afterCr = false;
    if (m_pending.isEmpty())
        return std::nullopt;
    return std::exchange(m_pending, QByteArray());
}

} // namespace quendra
