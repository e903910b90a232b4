/*
 * Turns raw stream bytes into sequence numbers. feed passes each completed line to _line, which
 * gathers the event name and data until an empty line makes _dispatch judge them. The gathered
 * fields outlive a call, so an event split over several chunks comes out in the call that brings
 * its blank line.
 */
#include "sync_event_parser.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace quendra {

QList<qint64> SyncEventParser::feed(QByteArrayView chunk)
{
    QList<qint64> seqs;
    for (const QByteArray &line : m_lines.feed(chunk))
        _line(line, seqs);
    return seqs;
}

void SyncEventParser::_line(const QByteArray &line, QList<qint64> &seqs)
{
    if (line.isEmpty()) {
        _dispatch(seqs);
        return;
    }
    if (line.startsWith(':'))
        return;
    const qsizetype colon = line.indexOf(':');
    const QByteArray field = colon < 0 ? line : line.left(colon);
    QByteArray value = colon < 0 ? QByteArray() : line.mid(colon + 1);
    if (value.startsWith(' '))
        value.remove(0, 1);
    if (field == "event") {
        m_event = value;
    } else if (field == "data") {
        // m_hasData, not the length of m_data, tells a first data line, so an empty one still
        // counts and gets its newline.
        if (m_hasData)
            m_data += '\n';
        m_data += value;
        m_hasData = true;
    }
}

void SyncEventParser::_dispatch(QList<qint64> &seqs)
{
    // Cleared before the checks, so a rejected event leaves nothing behind for the next one.
    const QByteArray event = std::exchange(m_event, QByteArray());
    const QByteArray data = std::exchange(m_data, QByteArray());
    const bool hasData = std::exchange(m_hasData, false);
    if (event != "changed" || !hasData)
        return;
    const QJsonValue seq = QJsonDocument::fromJson(data).object().value(QLatin1String("seq"));
    // Whole numbers only: a fraction or a string is not a position in the account's history.
    if (!seq.isDouble() || seq.toDouble() != double(seq.toInteger()) || seq.toInteger() < 0)
        return;
    seqs.append(seq.toInteger());
}

} // namespace quendra
