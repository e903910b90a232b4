/*
 * Checks two things: undoing one change in JSON that has moved on since, and a journal that keeps
 * pending changes per account in a database file. The journal tests build entries with a small
 * helper, append them, then open a second ChangeJournal on the same path to see what reached the
 * disk. Time comes from a fake clock, so the wait for storage to recover is stepped through
 * without really waiting.
 */
#include "fake_clock.h"
#include "sync/change_journal.h"
#include "sync/json_undo.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// Leaves seq, idempotencyKey and tries at their defaults; append() returns the entries with the
// sequence and key filled in, so tests must read those from its result.
JournalEntry entry(JournalOp op, const QByteArray &body, const QString &account = u"embedded|amy"_s)
{
    JournalEntry e;
    e.op = op;
    e.body = body;
    e.account = account;
    return e;
}

} // namespace

// m_clock is a member, so one fake clock serves all the tests here and time advanced in one test
// stays advanced for the next.
class TestChangeJournal : public QObject
{
    Q_OBJECT

    ScopedFakeClock m_clock { *DateTime::parse(u"2024-05-01T09:00:00"_s) };

private Q_SLOTS:
    // Each row is a three-way merge: what turned before into after is taken back out of current.
    // Results are compared byte for byte, so key order counts: level comes before name in the
    // second row's result although the input has name first.
    void undoTakesOneChangeOutOfALaterVersion_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("nothing later") << QByteArray(R"({"name":"a"})") << QByteArray(R"({"name":"b"})")
                                       << QByteArray(R"({"name":"b"})") << QByteArray(R"({"name":"a"})");
        QTest::newRow("another field changed later")
            << QByteArray(R"({"name":"a","level":1})") << QByteArray(R"({"name":"b","level":1})")
            << QByteArray(R"({"name":"b","level":3})") << QByteArray(R"({"level":3,"name":"a"})");
        QTest::newRow("the same field changed later wins")
            << QByteArray(R"({"name":"a"})") << QByteArray(R"({"name":"b"})") << QByteArray(R"({"name":"c"})")
            << QByteArray(R"({"name":"c"})");
        // The change inserted LONG between x and y, and x was ticked afterwards. Undo has to drop
        // LONG and keep the tick; putting before back whole would lose it.
        QTest::newRow("an added step goes, a later tick stays")
            << QByteArray(R"({"subtasks":[{"content":"x","isComplete":false},{"content":"y","isComplete":false}]})")
            << QByteArray(
                   R"({"subtasks":[{"content":"x","isComplete":false},{"content":"LONG","isComplete":false},{"content":"y","isComplete":false}]})")
            << QByteArray(
                   R"({"subtasks":[{"content":"x","isComplete":true},{"content":"LONG","isComplete":false},{"content":"y","isComplete":false}]})")
            << QByteArray(R"({"subtasks":[{"content":"x","isComplete":true},{"content":"y","isComplete":false}]})");
        // The element must return to its old place between a and c, not to the end of the array.
        QTest::newRow("a removed step comes back") << QByteArray(R"(["a","b","c"])") << QByteArray(R"(["a","c"])")
                                                   << QByteArray(R"(["a","c"])") << QByteArray(R"(["a","b","c"])");
        QTest::newRow("a field the change added goes") << QByteArray(R"({"a":1})") << QByteArray(R"({"a":1,"b":2})")
                                                       << QByteArray(R"({"a":5,"b":2})") << QByteArray(R"({"a":5})");
        // A body may be a lone JSON string, neither object nor array, and the result keeps its
        // quotes.
        QTest::newRow("bare texts") << QByteArray(R"("old")") << QByteArray(R"("new")") << QByteArray(R"("new")")
                                    << QByteArray(R"("old")");
    }
    void undoTakesOneChangeOutOfALaterVersion()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QByteArray, current);
        QFETCH(QByteArray, expected);
        QCOMPARE(undoChange(before, after, current), expected);
    }

    void entriesSurviveAReopenWithTheirKeysAndIdMaps()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"journal.db"_s);
        QString key;
        qint64 localId = 0;
        {
            ChangeJournal journal;
            QVERIFY(journal.open(path));
            localId = journal.newLocalId();
            QVERIFY(isLocalId(localId));
            JournalEntry create = entry(JournalOp::createTodos, R"([{"name":"读书"}])");
            create.localIds = { localId };
            const QList<JournalEntry> stored = journal.append(
                { create, entry(JournalOp::addPoints, "150"), entry(JournalOp::addPoints, "5", u"embedded|bo"_s) });
            QCOMPARE(stored.size(), 3);
            QVERIFY(stored[0].seq < stored[1].seq);
            // fromString() gives a null id for malformed text, so this demands a well-formed UUID.
            QCOMPARE(QUuid::fromString(stored[0].idempotencyKey).isNull(), false);
            QVERIFY(stored[0].idempotencyKey != stored[1].idempotencyKey);
            key = stored[0].idempotencyKey;
            journal.mapId(u"embedded|amy"_s, localId, 42);
            // Changes a copy of the stored entry, since update() needs the identity append() gave
            // it; the count of 3 is read back after the reopen.
            JournalEntry tried = stored[1];
            tried.tries = 3;
            journal.update(tried);
            // Masks out owner read and write; whatever bit is left, such as group or other access,
            // fails the test.
            QCOMPARE(
                QFile::permissions(path) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                QFile::Permissions());
            // Left without closing, as a killed app leaves it.
        }
        ChangeJournal reopened;
        QVERIFY(reopened.open(path));
        const QList<JournalEntry> amy = reopened.pending(u"embedded|amy"_s);
        QCOMPARE(amy.size(), 2);
        QCOMPARE(amy[0].idempotencyKey, key);
        // The entry still lists the local id even though it was mapped to 42; translation happens
        // through resolve().
        QCOMPARE(amy[0].localIds, QList<qint64>({ localId }));
        QCOMPARE(amy[1].tries, 3);
        QCOMPARE(reopened.pending(u"embedded|bo"_s).size(), 1);
        QCOMPARE(reopened.resolve(u"embedded|amy"_s, localId), 42);
        QCOMPARE(reopened.resolve(u"embedded|bo"_s, localId), localId); // another account's ids are its own
        // Numbering carries on across a reopen, so a new local id cannot collide with one a stored
        // entry still uses.
        QVERIFY(reopened.newLocalId() > localId);
    }

    void anUnwritableFolderKeepsChangesInMemoryUntilItTakesThemAgain()
    {
        // A file where the folder should be: no one, root included, can write below it.
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"data"_s);
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ChangeJournal journal;
        QSignalSpy failed(&journal, &ChangeJournal::storageFailed);
        QSignalSpy recovered(&journal, &ChangeJournal::storageRecovered);
        QVERIFY(!journal.open(folder + u"/journal.db"_s));
        QCOMPARE(failed.count(), 1);
        // The signal carries the folder, not the path of the database file.
        QCOMPARE(failed.first().first().toString(), folder);
        journal.append({ entry(JournalOp::addPoints, "150") });
        QCOMPARE(journal.pending(u"embedded|amy"_s).size(), 1);
        QVERIFY(!journal.isSaved());
        // The blocker is still in place, so five seconds bring no recovery.
        m_clock.advance(5000);
        QCOMPARE(recovered.count(), 0);

        QVERIFY(QFile::remove(folder));
        m_clock.advance(5000);
        QCOMPARE(recovered.count(), 1);
        QVERIFY(journal.isSaved());
        // Opened while the first journal is still alive: the entry appended during the failure
        // must have been written on recovery, not merely held in memory.
        ChangeJournal reopened;
        QVERIFY(reopened.open(folder + u"/journal.db"_s));
        QCOMPARE(reopened.pending(u"embedded|amy"_s).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestChangeJournal)
#include "test_change_journal.moc"
