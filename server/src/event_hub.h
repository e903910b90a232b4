#pragma once

#include "http_message.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <array>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quendra::server {

class EventHub;

/// One open GET /sync/events, on the I/O thread: the head, then `event: changed` with the
/// account's change number whenever it moves, and a comment line at each keep-alive. No read
/// timeout; a read stays pending so a client that goes away is noticed at once. Each write has
/// the write deadline, so a client that stops reading is cut. What waits to be written is only
/// the newest number: a slow reader costs no memory.
class EventStream : public std::enable_shared_from_this<EventStream>
{
public:
    /// open: the connection count this stream stays in.
    EventStream(boost::asio::ip::tcp::socket socket, std::shared_ptr<std::atomic<std::size_t>> open,
        std::chrono::milliseconds writeDeadline, const EventStreamStart &start);
    ~EventStream();
    EventStream(const EventStream &) = delete;
    EventStream &operator=(const EventStream &) = delete;

    qint64 userId() const { return m_userId; }
    const QByteArray &tokenDigest() const { return m_tokenDigest; }

    /// Writes the head and seq, and watches for the client closing.
    void start(EventHub &hub, qint64 seq);
    /// Sends seq when it is newer than the last one sent, or always.
    void announce(qint64 seq, bool always);
    void keepAlive();
    void close();

private:
    void flush();
    void watch();

    boost::asio::ip::tcp::socket m_socket;
    boost::asio::steady_timer m_deadline;
    std::shared_ptr<std::atomic<std::size_t>> m_open;
    std::chrono::milliseconds m_writeDeadline;
    qint64 m_userId;
    QByteArray m_tokenDigest;
    EventHub *m_hub = nullptr;
    bool m_headSent = false;
    bool m_writing = false;
    bool m_closed = false;
    bool m_keepAliveDue = false;
    std::optional<qint64> m_pendingSeq;
    qint64 m_sentSeq = -1;
    quint64 m_writes = 0;
    std::string m_out;
    std::array<char, 256> m_in {};
};

/// The open event streams of this server, by account, on the I/O thread. Hears of committed
/// changes (from this server's workers, and on PostgreSQL from every server through the change
/// listener) and passes them to the account's streams; sends the keep-alives and ends the
/// streams whose token no longer holds.
class EventHub
{
public:
    /// Runs a job on a database worker; false when none can take it now.
    using RunOnWorker = std::function<bool(std::function<void()>)>;

    static constexpr std::size_t kStreamsPerAccount = 10;
    static constexpr std::chrono::milliseconds kDefaultKeepAlive { 25'000 };

    EventHub(boost::asio::io_context &io, std::chrono::milliseconds keepAlive, RunOnWorker runOnWorker);
    ~EventHub();
    EventHub(const EventHub &) = delete;
    EventHub &operator=(const EventHub &) = delete;

    /// From any thread: the account's change seq has committed.
    void changed(qint64 userId, qint64 seq);
    /// From any thread: the token with this digest was revoked here; its streams end.
    void revoked(const QByteArray &tokenDigest);
    /// From any thread: notices may have been missed (the listener was away); every stream is
    /// sent its account's number as the database has it now.
    void resynchronize();

    /// The I/O thread: starts the keep-alives.
    void start();
    /// A new stream at seq; the account's oldest goes when it has too many.
    void add(const std::shared_ptr<EventStream> &stream, qint64 seq);
    void remove(EventStream *stream);
    /// Closes every stream (the server stops).
    void stop();

private:
    void tick();
    void checkTokens();
    /// Ends the streams of these token digests.
    void closeTokens(const QSet<QByteArray> &digests);
    void resynchronizeNow();
    std::vector<std::shared_ptr<EventStream>> streamsOf(qint64 userId) const;

    boost::asio::io_context &m_io;
    boost::asio::steady_timer m_timer;
    std::chrono::milliseconds m_keepAlive;
    RunOnWorker m_runOnWorker;
    // Oldest first.
    std::unordered_map<qint64, std::vector<std::shared_ptr<EventStream>>> m_streams;
    // The newest number heard per account: a stream whose start was read just before a change
    // committed still begins with it.
    std::unordered_map<qint64, qint64> m_latest;
    bool m_checking = false;
    bool m_resynchronizeDue = false;
    bool m_stopped = false;
};

} // namespace quendra::server
