#include "event_hub.h"

#include "backend_clock.h"
#include "change_log.h"
#include "database.h"
#include "log.h"
#include "session_repository.h"

#include <QSet>
#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// No length: the body ends when the connection does. Proxies must pass it on as it comes.
constexpr std::string_view kHead = "HTTP/1.1 200 OK\r\n"
                                   "Content-Type: text/event-stream\r\n"
                                   "Cache-Control: no-cache\r\n"
                                   "X-Accel-Buffering: no\r\n"
                                   "Connection: close\r\n"
                                   "\r\n";

// Accounts whose newest number is remembered without a stream open.
constexpr std::size_t kLatestKept = 65'536;

} // namespace

EventStream::EventStream(tcp::socket socket, std::shared_ptr<std::atomic<std::size_t>> open,
    std::chrono::milliseconds writeDeadline, const EventStreamStart &start)
    : m_socket(std::move(socket))
    , m_deadline(m_socket.get_executor())
    , m_open(std::move(open))
    , m_writeDeadline(writeDeadline)
    , m_userId(start.userId)
    , m_tokenDigest(start.tokenDigest)
{ }

EventStream::~EventStream()
{
    if (m_open)
        --*m_open;
}

void EventStream::start(EventHub &hub, qint64 seq)
{
    m_hub = &hub;
    announce(seq, true);
    watch();
}

void EventStream::announce(qint64 seq, bool always)
{
    if (m_closed || (!always && seq <= m_sentSeq))
        return;
    m_sentSeq = seq;
    m_pendingSeq = seq;
    flush();
}

void EventStream::keepAlive()
{
    if (m_closed)
        return;
    m_keepAliveDue = true;
    flush();
}

void EventStream::flush()
{
    if (m_writing || m_closed)
        return;
    std::string out;
    if (!m_headSent) {
        out = kHead;
        m_headSent = true;
    }
    if (m_pendingSeq) {
        out += "event: changed\ndata: {\"seq\": " + std::to_string(*m_pendingSeq) + "}\n\n";
        m_pendingSeq.reset();
        m_keepAliveDue = false;
    } else if (m_keepAliveDue) {
        out += ": keep-alive\n\n";
        m_keepAliveDue = false;
    }
    if (out.empty())
        return;
    m_out = std::move(out);
    m_writing = true;
    const quint64 write = ++m_writes;
    m_deadline.expires_after(m_writeDeadline);
    m_deadline.async_wait([self = shared_from_this(), write](boost::system::error_code error) {
        if (!error && self->m_writing && self->m_writes == write)
            self->close();
    });
    net::async_write(
        m_socket, net::buffer(m_out), [self = shared_from_this()](boost::system::error_code error, std::size_t) {
            self->m_writing = false;
            self->m_deadline.cancel();
            if (error)
                return self->close();
            self->flush();
        });
}

// The client sends nothing more; a read ends only when it closes (or resets).
void EventStream::watch()
{
    m_socket.async_read_some(
        net::buffer(m_in), [self = shared_from_this()](boost::system::error_code error, std::size_t) {
            if (error)
                return self->close();
            self->watch();
        });
}

void EventStream::close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_hub)
        m_hub->remove(this);
    boost::system::error_code ignored;
    m_socket.shutdown(tcp::socket::shutdown_both, ignored);
    m_socket.close(ignored);
    m_deadline.cancel();
}

EventHub::EventHub(net::io_context &io, std::chrono::milliseconds keepAlive, RunOnWorker runOnWorker)
    : m_io(io)
    , m_timer(io)
    , m_keepAlive(keepAlive)
    , m_runOnWorker(std::move(runOnWorker))
{ }

EventHub::~EventHub() = default;

void EventHub::changed(qint64 userId, qint64 seq)
{
    net::post(m_io, [this, userId, seq] {
        if (m_stopped)
            return;
        if (m_latest.size() >= kLatestKept) {
            std::erase_if(m_latest, [this](const auto &entry) { return !m_streams.contains(entry.first); });
        }
        qint64 &latest = m_latest[userId];
        latest = std::max(latest, seq);
        for (const auto &stream : streamsOf(userId))
            stream->announce(seq, false);
    });
}

void EventHub::revoked(const QByteArray &tokenDigest)
{
    net::post(m_io, [this, tokenDigest] {
        if (!m_stopped)
            closeTokens({ tokenDigest });
    });
}

void EventHub::resynchronize()
{
    net::post(m_io, [this] {
        m_resynchronizeDue = true;
        resynchronizeNow();
    });
}

void EventHub::resynchronizeNow()
{
    if (m_stopped || !m_resynchronizeDue)
        return;
    QList<qint64> users;
    for (const auto &[userId, streams] : m_streams)
        users.append(userId);
    if (users.isEmpty()) {
        m_resynchronizeDue = false;
        return;
    }
    const bool queued = m_runOnWorker([this, users] {
        QHash<qint64, qint64> current;
        bool read = true;
        try {
            Database &db = Database::current();
            for (const qint64 userId : users) {
                if (const auto position = ChangeLog(db, userId).position())
                    current.insert(userId, position->seq);
            }
        } catch (const DatabaseError &e) {
            logLine(u"Cannot read the accounts' change numbers: "_s + QString::fromUtf8(e.what()));
            read = false;
        }
        net::post(m_io, [this, current, read] {
            if (!read) {
                m_resynchronizeDue = true; // the next keep-alive tries again
                return;
            }
            for (auto it = current.constBegin(); it != current.constEnd(); ++it) {
                qint64 &latest = m_latest[it.key()];
                latest = std::max(latest, it.value());
                for (const auto &stream : streamsOf(it.key()))
                    stream->announce(it.value(), true);
            }
        });
    });
    if (queued)
        m_resynchronizeDue = false; // else the next keep-alive tries again
}

void EventHub::start()
{
    m_timer.expires_after(m_keepAlive);
    m_timer.async_wait([this](boost::system::error_code error) {
        if (error || m_stopped)
            return;
        tick();
        start();
    });
}

void EventHub::tick()
{
    for (const auto &[userId, streams] : m_streams) {
        for (const auto &stream : streams)
            stream->keepAlive();
    }
    checkTokens();
    resynchronizeNow();
}

// A revoked or expired token ends its streams; one look at the database per keep-alive.
void EventHub::checkTokens()
{
    if (m_checking)
        return;
    QSet<QByteArray> digests;
    for (const auto &[userId, streams] : m_streams) {
        for (const auto &stream : streams)
            digests.insert(stream->tokenDigest());
    }
    if (digests.isEmpty())
        return;
    m_checking = m_runOnWorker([this, digests] {
        QSet<QByteArray> invalid;
        try {
            Database &db = Database::current();
            SessionRepository sessions(db);
            const qint64 now = backendSeconds();
            for (const QByteArray &digest : digests) {
                if (!sessions.userFor(digest, now))
                    invalid.insert(digest);
            }
        } catch (const DatabaseError &e) {
            // Unknown is not invalid: the next keep-alive asks again.
            logLine(u"Cannot check the event streams' tokens: "_s + QString::fromUtf8(e.what()));
            invalid.clear();
        }
        net::post(m_io, [this, invalid] {
            m_checking = false;
            closeTokens(invalid);
        });
    });
}

void EventHub::add(const std::shared_ptr<EventStream> &stream, qint64 seq)
{
    if (m_stopped) {
        stream->close();
        return;
    }
    std::vector<std::shared_ptr<EventStream>> &streams = m_streams[stream->userId()];
    const std::size_t excess = streams.size() >= kStreamsPerAccount ? streams.size() - kStreamsPerAccount + 1 : 0;
    const std::vector<std::shared_ptr<EventStream>> evicted(streams.begin(), streams.begin() + std::ptrdiff_t(excess));
    streams.erase(streams.begin(), streams.begin() + std::ptrdiff_t(excess));
    streams.push_back(stream);
    for (const auto &old : evicted)
        old->close(); // no longer listed: remove finds nothing
    if (const auto latest = m_latest.find(stream->userId()); latest != m_latest.end())
        seq = std::max(seq, latest->second);
    stream->start(*this, seq);
}

void EventHub::remove(EventStream *stream)
{
    const auto found = m_streams.find(stream->userId());
    if (found == m_streams.end())
        return;
    std::erase_if(found->second, [stream](const auto &s) { return s.get() == stream; });
    if (found->second.empty())
        m_streams.erase(found);
}

void EventHub::stop()
{
    m_stopped = true;
    m_timer.cancel();
    std::vector<std::shared_ptr<EventStream>> all;
    for (const auto &[userId, streams] : m_streams)
        all.insert(all.end(), streams.begin(), streams.end());
    for (const auto &stream : all)
        stream->close();
    m_streams.clear();
}

void EventHub::closeTokens(const QSet<QByteArray> &digests)
{
    // Closing a stream takes it out of m_streams: collect first.
    std::vector<std::shared_ptr<EventStream>> ending;
    for (const auto &[userId, streams] : m_streams) {
        for (const auto &stream : streams) {
            if (digests.contains(stream->tokenDigest()))
                ending.push_back(stream);
        }
    }
    for (const auto &stream : ending)
        stream->close();
}

std::vector<std::shared_ptr<EventStream>> EventHub::streamsOf(qint64 userId) const
{
    const auto found = m_streams.find(userId);
    return found == m_streams.end() ? std::vector<std::shared_ptr<EventStream>>() : found->second;
}

} // namespace quendra::server
