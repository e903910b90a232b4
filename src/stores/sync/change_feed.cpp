/*
 * Opens and closes the event stream and passes the sequence numbers it announces to the catch-up.
 * The setters store their input and let _follow work out the result from the whole state, so they
 * may be called in any order.
 */
#include "change_feed.h"

#include "log.h"
#include "net/backend_client.h"
#include "sync_event_stream.h"

using namespace Qt::StringLiterals;

namespace quendra {

ChangeFeed::ChangeFeed(ChangeCatchUp::Held held, ChangeCatchUp::Fetch fetch, QObject *parent)
    : QObject(parent)
    , m_stream(new SyncEventStream(this))
    , m_catchUp(new ChangeCatchUp(std::move(held), std::move(fetch), this))
{
    connect(m_stream, &SyncEventStream::changed, m_catchUp, &ChangeCatchUp::announce);
    connect(m_stream, &SyncEventStream::missing, this, &ChangeFeed::markMissing);
}

void ChangeFeed::start()
{
    m_started = true;
    _follow();
}

void ChangeFeed::setAccount(const QString &account)
{
    m_account = account;
    _follow();
}

void ChangeFeed::setShown(bool shown)
{
    m_shown = shown;
    _follow();
}

bool ChangeFeed::isMissing() const
{
    // The mark is compared with the current session number, so it lapses by itself when a new
    // session begins.
    return m_missingSession == BackendClient::instance().session();
}

void ChangeFeed::markMissing()
{
    if (isMissing())
        return;
    m_missingSession = BackendClient::instance().session();
    logLine(u"The backend has no change feed; the account is kept current by whole snapshots"_s);
    m_stream->close();
}

void ChangeFeed::_follow()
{
    const quint64 session = BackendClient::instance().session();
    const bool sameOwner = m_heldAccount == m_account && m_heldSession == session;
    // Resets before anything is opened, so an old account's sequence number cannot trigger fetches
    // for the new one. Hiding the window leaves the owner unchanged and therefore closes the
    // stream without a reset.
    if (!sameOwner) {
        // Nothing announced for the account or session that ended is caught up any more.
        m_stream->close();
        m_catchUp->reset();
        m_heldAccount = m_account;
        m_heldSession = session;
    }
    const bool wanted = m_started && m_shown && !m_account.isEmpty() && !isMissing();
    if (!wanted)
        m_stream->close();
    else if (!m_stream->isHeld())
        m_stream->open();
}

} // namespace quendra
