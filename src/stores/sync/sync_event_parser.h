#pragma once

#include "ai/sse_line_splitter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace quendra {

/// Reads the account's event stream as it arrives: each `event: changed` whose `data:` is
/// {"seq": M} gives M once its blank line ends it. Comments (the keep-alives), other events and
/// data of another form are passed over.
class SyncEventParser
{
public:
    /// The sequence numbers of the change events chunk completed, in order.
    QList<qint64> feed(QByteArrayView chunk);
    /// Bytes held for an event not yet complete (a stream that never ends a line is broken).
    qsizetype pendingSize() const { return m_lines.pendingSize() + m_data.size(); }

private:
    void _line(const QByteArray &line, QList<qint64> &seqs);
    void _dispatch(QList<qint64> &seqs);

    SseLineSplitter m_lines;
    QByteArray m_event;
    QByteArray m_data;
    bool m_hasData = false;
};

} // namespace quendra
