#pragma once

#include <QObject>

namespace quendra {

class AuthController;
class CelebrationDirector;
class ChangeFeed;
class ChangeJournal;
class ChangeOutbox;
class DecompositionRunner;
class RewardController;
class SnapshotSync;
class TodoController;
class TodoTemplateController;

/// The four application-wide stores, the change journal they record every change in, the
/// snapshot sync between them and the backend, and the celebrations of their payouts, made in
/// the fixed order and wired to each other once, here.
class AppStores : public QObject
{
    Q_OBJECT
public:
    /// journalPath: the change journal's file; empty keeps it in memory (tests).
    explicit AppStores(QObject *parent = nullptr, const QString &journalPath = defaultJournalPath());

    /// journal.db in the application's data folder, or empty when there is no such folder.
    static QString defaultJournalPath();
    /// Whose changes these are: the backend (its URL, or the embedded one) and the user's name.
    static QString accountKey(const QString &name);

    ChangeJournal *const journal;
    ChangeOutbox *const outbox;
    AuthController *const auth;
    TodoController *const todos;
    RewardController *const rewards;
    TodoTemplateController *const templates;
    SnapshotSync *const sync;
    CelebrationDirector *const celebrations;
    /// Task break-downs, which outlive the screen that starts them.
    DecompositionRunner *const decompositions;
    /// Keeps the shown account current while the window shows (held from the application's start
    /// on).
    ChangeFeed *const feed;

    /// Empties the stores without forgetting the account's cache or journal: the account is no
    /// longer the one in force (its token is gone), and someone else may sign in next.
    void hideAccount();

private:
    void forgetAccount();
    void followAccount();
};

} // namespace quendra
