#pragma once

#include <QString>
#include <stdexcept>

namespace quendra {

/// A failed backend exchange: a transport failure (no connection, TLS, unreadable body) or a
/// refused status that the calling operation turned into its fixed message.
class BackendError : public std::runtime_error
{
public:
    enum class Kind { network, refused, badBody, sessionEnded };

    BackendError(Kind kind, const QString &message, int status = 0);

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    bool isNetwork() const { return m_kind == Kind::network; }
    /// The text behind an operation's log prefix ("Exception: Failed to update todo" for a
    /// refused status).
    QString text() const { return QString::fromUtf8(what()); }

    /// A refused status as the operation's fixed message ("" stays "": a refusal with no message).
    static BackendError refused(const QString &message, int status);

private:
    Kind m_kind;
    int m_status;
};

} // namespace quendra
