#pragma once

#include "change_catch_up.h"

#include <QObject>
#include <optional>

namespace quendra {

class SyncEventStream;

/// Keeps the shown account current: holds its event stream while someone is signed in and a
/// window shows, and answers each event with a catch-up (see ChangeCatchUp). A backend without
/// the feed (404 on either route) is not asked again in that session; the snapshots it serves
/// keep the account as before.
class ChangeFeed : public QObject
{
    Q_OBJECT
public:
    ChangeFeed(ChangeCatchUp::Held held, ChangeCatchUp::Fetch fetch, QObject *parent = nullptr);

    /// Nothing is held before this (the application's start).
    void start();
    /// The signed-in account ("" while nobody is); a new one, or a new session, opens afresh.
    void setAccount(const QString &account);
    /// Whether any window can be seen.
    void setShown(bool shown);
    /// This session's backend has no feed.
    void markMissing();
    bool isMissing() const;

    SyncEventStream *stream() const { return m_stream; }
    ChangeCatchUp *catchUp() const { return m_catchUp; }

private:
    void _follow();

    SyncEventStream *m_stream;
    ChangeCatchUp *m_catchUp;
    QString m_account;
    /// The account and session the stream and its catch-ups belong to.
    QString m_heldAccount;
    quint64 m_heldSession = 0;
    std::optional<quint64> m_missingSession;
    bool m_started = false;
    bool m_shown = true;
};

} // namespace quendra
