#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace quendra {

/// Cuts a byte stream that arrives in arbitrary pieces into lines ended by "\n", "\r\n" or
/// "\r". Bytes are kept until their line is complete, so a line split across reads (or a
/// multi-byte character split across reads) comes out whole.
class SseLineSplitter
{
public:
    /// The lines completed by chunk, without their terminators.
    QList<QByteArray> feed(QByteArrayView chunk);
    /// The unterminated rest at the end of the stream, if any: it counts as a last line.
    std::optional<QByteArray> finish();
    /// Bytes of the line not yet complete.
    qsizetype pendingSize() const { return m_pending.size(); }

private:
    QByteArray m_pending;
    bool m_afterCr = false; // a "\n" right after a "\r" ends nothing more
    bool m_pastStart = false; // a byte-order mark can only come first
};

} // namespace quendra
