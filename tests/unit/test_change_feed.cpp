/*
 * Follows a change made on another device until it shows on this one. The event stream announces a
 * sequence number, a catch-up asks /sync/changes for what came after the number held, and the
 * answer is merged beneath the changes still waiting in the outbox. The first tests take the
 * parser, the catch-up and the stream's retries in turn; the others run the store against
 * FakeBackend and look at requests, records, cache, notices and screens. A route that is not
 * scripted answers 404, and a later respond() replaces an earlier one. Retry waits follow the
 * fixture's fake clock while replies take real time, so tests mix advance() with QTRY macros.
 */
#include "controllers/snapshot_sync.h"
#include "fake_tts_service.h"
#include "features/detail/todo_view_state.h"
#include "features/focus/focus_view_state.h"
#include "log_capture.h"
#include "notices/notice_queue.h"
#include "speech/tts_helper.h"
#include "store_fixture.h"
#include "sync/change_catch_up.h"
#include "sync/change_feed.h"
#include "sync/sync_event_parser.h"
#include "sync/sync_event_stream.h"
#include "view_harness.h"

#include <QCoroSignal>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// The pieces join into one JSON object. Its 1250 points are the backend's balance, on which the
// merge test stacks a waiting payout.
const QByteArray kUser = R"({"id":7,"name":"amy","password":"pw-hash","userDescription":"d",)"
                         R"("createTime":"2024-05-01T01:00:00","focusItemId":0,)"
                         R"("lastFocusTime":"2024-05-01T01:00:00","points":1250,"tips":[]})";

// Both steps of task 1 are open and their order matters: the focus test expects the first one as
// its monster.
const QByteArray kTwoTasks = R"([{"name":"读书","id":1,"status":0,"index":1,
    "subtasks":[{"content":"翻开书","isComplete":false},{"content":"读一页","isComplete":false}]},
    {"name":"跑步","id":2,"status":0,"index":2}])";

// The arguments are pasted in as raw JSON, so each must be valid by itself. With full set, items
// stand for the whole account; without it they are only what changed, and removals have to be
// named in deleted.
QByteArray changesJson(qint64 seq, bool full, const QByteArray &items = "[]", const QByteArray &deleted = "[]",
    const QByteArray &user = "null")
{
    return R"({"seq":)" + QByteArray::number(seq) + R"(,"full":)" + (full ? "true" : "false") + R"(,"items":)" + items
        + R"(,"deletedItemIds":)" + deleted + R"(,"user":)" + user
        + R"(,"rewardItems":[],"deletedRewardItemIds":[],"rewardPools":null,"todoTemplates":[],)"
          R"("deletedTemplateIds":[],"time":"2024-05-01T01:00:00"})";
}

QByteArray changedEvent(qint64 seq)
{
    // The blank line at the end completes the event; without it the parser holds the event back.
    return "event: changed\ndata: {\"seq\": " + QByteArray::number(seq) + "}\n\n";
}

// Compares the whole path without the query and keeps the order of arrival, so first() is the
// earliest request and last() the latest.
QList<FakeBackend::Request> requestsTo(const FakeBackend &backend, const QString &path)
{
    QList<FakeBackend::Request> out;
    for (const FakeBackend::Request &r : backend.requests()) {
        if (r.path == path)
            out.append(r);
    }
    return out;
}

/// The cache a signed-in run of amy left: kTwoTasks at the backend's seq, for journalAccount.
void cacheState(StoreFixture &f, const QString &journalAccount, std::optional<qint64> serverSeq)
{
    QByteArray json = snapshotJson(kTwoTasks);
    // Removes the closing brace so that more keys can be appended, then puts it back below. This
    // relies on snapshotJson() ending in exactly that brace.
    json.chop(1);
    json += ",\"journalSeq\":0,\"journalAccount\":\"" + journalAccount.toUtf8() + "\"";
    // Without a value the key is left out altogether, which is how a cache without a seq looks,
    // and not written as 0.
    if (serverSeq)
        json += ",\"serverSeq\":" + QByteArray::number(*serverSeq);
    json += "}";
    f.prefs.values.insert(u"todo_data"_s, QString::fromUtf8(json));
    f.prefs.values.insert(u"todo_data_owner"_s, u"amy"_s);
}

/// amy signed in with her cached tasks showing at seq 12.
void startFromCache(StoreFixture &f)
{
    f.signIn();
    cacheState(f, AppStores::accountKey(u"amy"_s), 12);
    // Reads the cache written just above, so the order of these steps matters. waitFor() runs the
    // event loop until the coroutine is done.
    QCoro::waitFor(f.todos->fetchLocal());
}

// Reads the stored text, not the live state, so it shows what a restart would find. An absent
// document or key gives -1.
qint64 cachedServerSeq(const StoreFixture &f)
{
    const QJsonObject doc = QJsonDocument::fromJson(f.prefs.values.value(u"todo_data"_s).toString().toUtf8()).object();
    return doc.value("serverSeq"_L1).toInteger(-1);
}

QString noticeText()
{
    QStringList texts;
    for (const NoticeQueue::Notice &n : NoticeQueue::instance().pending())
        texts.append(n.message);
    return texts.join(u" | "_s);
}

/// A door a scripted catch-up waits at until the test opens it.
class Gate : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    // A coroutine waiting on this signal resumes at the next emission. One emitted while nobody
    // waits is lost, so the tests open the gate only after a catch-up has started.
    void opened();
};

} // namespace

class TestChangeFeed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QQuickStyle::setStyle(u"Basic"_s); }
    // Runs before every test function and data row, so notices from one do not reach the next.
    void init() { NoticeQueue::instance().clear(); }

    void parserReadsChangeEventsAcrossPieces_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QList<qint64>>("seqs");
        QTest::newRow("one event") << QList<QByteArray> { changedEvent(4) } << QList<qint64> { 4 };
        // The cuts fall inside words, inside the JSON and between a CR and its LF, and the line
        // endings are mixed. The LF that opens the last piece belongs to the CR before it and must
        // not count as a blank line of its own.
        QTest::newRow("split anywhere") << QList<QByteArray> { "ev", "ent: chan", "ged\r\nda", "ta: {\"se", "q\":7}\r",
            "\n\r\n" } << QList<qint64> { 7 };
        QTest::newRow("two in one read, keep-alives between") << QList<QByteArray> {
            QByteArray(": keep-alive\n\n") + changedEvent(1) + ": keep-alive\n\n" + changedEvent(2)
        } << QList<qint64> { 1, 2 };
        // A single newline ends the data line but not the event, so nothing may be reported yet.
        QTest::newRow("not ended yet") << QList<QByteArray> { "event: changed\ndata: {\"seq\":3}\n" }
                                       << QList<qint64> {};
        // Passed over in turn: another event name, no event name, a seq that is text, negative or
        // fractional, and data that is not JSON. The valid event at the end proves that none of
        // them upsets the parser.
        QTest::newRow("other events and bad data pass")
            << QList<QByteArray> { "event: other\ndata: {\"seq\":1}\n\n", "data: {\"seq\":2}\n\n",
                   "event: changed\ndata: {\"seq\":\"3\"}\n\n", "event: changed\ndata: {\"seq\":-1}\n\n",
                   "event: changed\ndata: {\"seq\":1.5}\n\n", "event: changed\ndata: nope\n\n", changedEvent(9) }
            << QList<qint64> { 9 };
    }
    void parserReadsChangeEventsAcrossPieces()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QList<qint64>, seqs);
        // One parser for all pieces, because it has to carry an unfinished line from one feed() to
        // the next.
        SyncEventParser parser;
        QList<qint64> got;
        for (const QByteArray &piece : pieces)
            got += parser.feed(piece);
        QCOMPARE(got, seqs);
    }

    // One catch-up at a time; what is announced meanwhile is folded into one more after it, and
    // only when the state does not hold it yet.
    void eventsFoldIntoOneMoreCatchUp()
    {
        // held is the seq the state has, read by the first lambda; serverSeq is what the next
        // finished call will bring. Both are captured by reference and declared before catchUp, so
        // they outlive it.
        qint64 held = 5;
        qint64 serverSeq = 5;
        int calls = 0;
        Gate gate;
        ChangeCatchUp catchUp([&] { return held; },
            [&]() -> QCoro::Task<bool> {
                // Counted before the wait, so calls gives the number of catch-ups started, not
                // finished.
                ++calls;
                co_await qCoro(&gate, &Gate::opened);
                held = serverSeq;
                co_return true;
            });
        catchUp.announce(5);
        QCOMPARE(calls, 0); // held already
        serverSeq = 6;
        // 6 is beyond the 5 held, so the call starts inside announce() and shows in the count at
        // once.
        catchUp.announce(6);
        QCOMPARE(calls, 1);
        catchUp.announce(7);
        catchUp.announce(8);
        // A lower number arriving last must not replace the 8 noted before it; if it did, no
        // second call would follow once 6 is held.
        catchUp.announce(3);
        QCOMPARE(calls, 1);
        Q_EMIT gate.opened(); // the first brought 6: one more for 7 and 8
        QTRY_COMPARE(calls, 2);
        // The second call brings 8, which covers everything announced, so there must be no third.
        serverSeq = 8;
        Q_EMIT gate.opened();
        QTRY_VERIFY(!catchUp.isRunning());
        QCOMPARE(calls, 2);

        // A reset (sign-out) while one runs: nothing follows it.
        serverSeq = 10;
        catchUp.announce(9);
        // Noted while the call for 9 is running. Without the reset it would cause a fourth call
        // once the gate opens.
        catchUp.announce(10);
        catchUp.reset();
        Q_EMIT gate.opened();
        // Leaves time for a wrong further call to start before the count is read.
        QTest::qWait(20);
        QCOMPARE(calls, 3);
        QVERIFY(!catchUp.isRunning());
    }

    void aBrokenStreamComesBackWithGrowingWaits()
    {
        StoreFixture f;
        f.signIn();
        // A 503 is a break that may pass, so the stream tries again; a 404 would count as a
        // backend without the feed.
        f.backend.respond(u"GET"_s, u"/sync/events"_s, 503);
        f.app->feed->start();
        const auto tries = [&f] { return requestsTo(f.backend, u"/sync/events"_s).size(); };
        QTRY_COMPARE(tries(), 1);
        QCOMPARE(requestsTo(f.backend, u"/sync/events"_s).first().header("Authorization"), "Bearer tok");
        // The delay is set once the failed reply has been handled. Waiting for it ensures that the
        // retry timer exists before the clock is advanced.
        QTRY_COMPARE(f.app->feed->stream()->retryDelayMs(), SyncEventStream::kFirstRetryMs);
        // One millisecond short of the wait. The real 30 ms let a request sent too early reach the
        // backend, then the last millisecond must trigger it.
        f.clock.advance(SyncEventStream::kFirstRetryMs - 1);
        QTest::qWait(30);
        QCOMPARE(tries(), 1);
        f.clock.advance(1);
        QTRY_COMPARE(tries(), 2);
        // The second failure in a row doubles the wait.
        QTRY_COMPARE(f.app->feed->stream()->retryDelayMs(), 2 * SyncEventStream::kFirstRetryMs);

        // Up, and healthy for a while: the next break waits the first step again.
        f.backend.respondWithStream(u"GET"_s, u"/sync/events"_s);
        f.clock.advance(2 * SyncEventStream::kFirstRetryMs);
        QTRY_COMPARE(f.backend.openStreams(), 1);
        QTRY_VERIFY(f.app->feed->stream()->isConnected());
        // Staying connected this long resets the growth. Without it the next break would go on
        // from the longer waits instead of the first.
        f.clock.advance(SyncEventStream::kHealthyMs);
        f.backend.closeStreams();
        QTRY_COMPARE(f.app->feed->stream()->retryDelayMs(), SyncEventStream::kFirstRetryMs);
        f.clock.advance(SyncEventStream::kFirstRetryMs);
        QTRY_COMPARE(f.backend.openStreams(), 1);

        // Signed out: the stream goes and does not come back.
        f.backend.respond(u"POST"_s, u"/logout"_s, 204);
        QCoro::waitFor(f.auth->logout());
        QVERIFY(!f.app->feed->stream()->isHeld());
        QTRY_COMPARE(f.backend.openStreams(), 0);
        // Counted after the logout, so any later request would be a stream coming back without a
        // session.
        const qsizetype before = tries();
        f.clock.advance(SyncEventStream::kLastRetryMs);
        QTest::qWait(30);
        QCOMPARE(tries(), before);
    }

    // Hidden or minimised, the window holds no stream; shown again, it opens one and catches up.
    void theStreamIsHeldOnlyWhileTheWindowShows()
    {
        StoreFixture f;
        startFromCache(f);
        // The stream greets with seq 12, which the cache already holds, so opening it must not
        // cause a request for changes.
        f.backend.respondWithStream(u"GET"_s, u"/sync/events"_s, changedEvent(12));
        f.app->feed->start();
        QTRY_COMPARE(f.backend.openStreams(), 1);
        f.app->feed->setShown(false);
        QVERIFY(!f.app->feed->stream()->isHeld());
        QTRY_COMPARE(f.backend.openStreams(), 0);
        QVERIFY(requestsTo(f.backend, u"/sync/changes"_s).isEmpty()); // 12 is held already

        // Replaces the greeting for the next connection: while the window was hidden, the account
        // moved on to 15.
        f.backend.respondWithStream(u"GET"_s, u"/sync/events"_s, changedEvent(15));
        f.backend.respond(u"GET"_s, u"/sync/changes"_s, 200, changesJson(15, false, "[]", "[2]"));
        f.app->feed->setShown(true);
        QTRY_COMPARE(f.app->sync->serverSeq(), 15);
        QCOMPARE(requestsTo(f.backend, u"/sync/events"_s).size(), 2);
        // Asked from the 12 held before hiding, with the date taken from the fixture clock.
        QCOMPARE(requestsTo(f.backend, u"/sync/changes"_s).first().query, u"since=12&TodayStr=20240501"_s);
        QCOMPARE(f.todos->todos().size(), 1);
    }

    // An event is answered with the changes since the seq held, merged into the server's state
    // by id with the waiting changes on top: the same records, the waiting payout once.
    void changesMergeInPlaceUnderTheWaitingChanges()
    {
        StoreFixture f;
        f.signIn();
        // Nothing is held yet, so the feed asks since=0 and gets the whole account.
        f.backend.respond(u"GET"_s, u"/sync/changes"_s, 200, changesJson(3, true, kTwoTasks, "[]", kUser));
        f.backend.respondWithStream(u"GET"_s, u"/sync/events"_s, changedEvent(3));
        f.app->feed->start();
        QTRY_COMPARE(f.todos->todos().size(), 2);
        QCOMPARE(requestsTo(f.backend, u"/sync/changes"_s).last().query, u"since=0&TodayStr=20240501"_s);
        QCOMPARE(f.app->sync->serverSeq(), 3);
        // Kept to compare identity later: the merge must update these objects, since anything
        // holding them would otherwise keep stale copies.
        const TodoPtr one = f.todos->findById(1);
        const TodoPtr two = f.todos->findById(2);
        const SubtaskPtr firstStep = one->subtasks->first();

        f.backend.respond(u"POST"_s, u"/Reward/points"_s, 503); // this device's payout waits
        // Equal bounds take the chance out of the reward: 1250 + 150 = 1400. As the backend
        // refuses the payout, it stays in the outbox for the merges that follow.
        QCoro::waitFor(f.todos->smallReward({ .min = 150, .max = 150 }));
        QVERIFY(f.sendChanges());
        QCOMPARE(f.todos->points(), 1400);

        QSignalSpy deleted(f.app->sync, &SnapshotSync::tasksDeletedElsewhere);
        f.backend.respond(u"GET"_s, u"/sync/changes"_s, 200,
            changesJson(4, false, R"([{"name":"读小说","id":1,"status":0,"index":1,
                "subtasks":[{"content":"翻开书","isComplete":true},{"content":"读一页","isComplete":false}]}])",
                "[]", kUser));
        // Pushed only after the new answer is scripted, because the event sets off the request.
        f.backend.pushToStreams(changedEvent(4));
        QTRY_COMPARE(f.app->sync->serverSeq(), 4);
        QCOMPARE(requestsTo(f.backend, u"/sync/changes"_s).last().query, u"since=3&TodayStr=20240501"_s);
        QCOMPARE(f.todos->todos(), (TodoList { one, two })); // the same records, in their places
        QCOMPARE(one->name, u"读小说"_s);
        // Subtasks keep their identity as well as tasks, although the answer describes them
        // afresh.
        QCOMPARE(one->subtasks->first(), firstStep);
        QVERIFY(firstStep->isComplete);
        QCOMPARE(f.todos->points(), 1400); // the backend's 1250 with the waiting 150 on top, once
        QCOMPARE(f.app->outbox->pending().size(), 1);
        // Task 2 is not in this answer, but the answer is not a full one, so its absence must not
        // be taken for a deletion.
        QCOMPARE(deleted.count(), 0);
        // The cache is written some time after the merge, hence the wait.
        QTRY_COMPARE(cachedServerSeq(f), 4);

        // An event of a change already held asks nothing.
        const qsizetype asked = requestsTo(f.backend, u"/sync/changes"_s).size();
        // 4 equals the seq held and 2 is older, so neither may lead to a request.
        f.backend.pushToStreams(changedEvent(4) + changedEvent(2));
        QTest::qWait(50);
        QCOMPARE(requestsTo(f.backend, u"/sync/changes"_s).size(), asked);

        // A full answer (the seq held was too old) replaces the state; the open task that left was
        // deleted elsewhere.
        f.backend.respond(u"GET"_s, u"/sync/changes"_s, 200,
            changesJson(9, true, R"([{"name":"跑步","id":2,"status":0,"index":2}])", "[]", kUser));
        f.backend.pushToStreams(changedEvent(9));
        QTRY_COMPARE(f.app->sync->serverSeq(), 9);
        QCOMPARE(f.todos->todos(), TodoList { two });
        // Task 1 was open and a full answer no longer lists it, which reports it as deleted
        // although deletedItemIds is empty.
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.first().first().value<QList<qint64>>(), QList<qint64> { 1 });
        // Replacing the state puts the backend's 1250 back underneath, and the waiting 150 still
        // counts on top.
        QCOMPARE(f.todos->points(), 1400);
    }

    // At start and on resume the cached seq is asked from, when it is the same account's on the
    // same backend; otherwise (or from a cache without one) the feed's whole account, never the
    // snapshot route as well.
    void startCatchesUpFromTheCachedSeqOfTheSameAccount_data()
    {
        QTest::addColumn<bool>("sameAccount");
        QTest::addColumn<bool>("hasSeq");
        QTest::addColumn<QString>("asked");
        // Only this row may use the cached 12. A seq has meaning only for the account and backend
        // that issued it, so the others start from 0.
        QTest::newRow("same account") << true << true << u"since=12&TodayStr=20240501"_s;
        QTest::newRow("another backend's cache") << false << true << u"since=0&TodayStr=20240501"_s;
        QTest::newRow("a cache without a seq") << true << false << u"since=0&TodayStr=20240501"_s;
    }
    void startCatchesUpFromTheCachedSeqOfTheSameAccount()
    {
        QFETCH(bool, sameAccount);
        QFETCH(bool, hasSeq);
        QFETCH(QString, asked);
        StoreFixture f;
        f.signIn();
        // The foreign key has the same user name but another backend, so comparing names alone
        // would wrongly accept the seq.
        cacheState(f, sameAccount ? AppStores::accountKey(u"amy"_s) : u"https://elsewhere|amy"_s,
            hasSeq ? std::optional<qint64>(12) : std::nullopt);
        QCoro::waitFor(f.todos->fetchLocal());
        // The cached tasks are shown in each row, even when their seq cannot be used for asking.
        QCOMPARE(f.todos->todos().size(), 2);
        const bool full = asked.startsWith(u"since=0&"_s);
        // Either way the account ends with the reading task gone.
        f.backend.respond(u"GET"_s, u"/sync/changes"_s, 200,
            full ? fullChangesJson(13, R"([{"name":"跑步","id":2,"status":0,"index":2}])")
                 : changesJson(13, false, "[]", "[1]"));
        // Scripted so that a wrong call would succeed and turn up in the request list, where the
        // check below expects none.
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson(kTwoTasks));
        QCoro::waitFor(f.todos->catchUp());

        const QList<FakeBackend::Request> changes = requestsTo(f.backend, u"/sync/changes"_s);
        QCOMPARE(changes.size(), 1);
        QVERIFY(requestsTo(f.backend, u"/FocusItem/getmydataV2"_s).isEmpty());
        QCOMPARE(changes.first().query, asked);
        QCOMPARE(changes.first().header("Authorization"), "Bearer tok");
        QCOMPARE(f.todos->todos().size(), 1);
        QCOMPARE(f.todos->todos().first()->id, 2);
        // The new seq reaches the cache in each row, so the next start can ask from 13.
        QCOMPARE(cachedServerSeq(f), 13);
    }

    // The start's catch-up and the stream's first event arrive together: one call serves both.
    void twoCatchUpsAtOnceShareOneCall()
    {
        StoreFixture f;
        startFromCache(f);
        // The 100 ms keep the first call in flight while the second catch-up asks.
        f.backend.respond(u"GET"_s, u"/sync/changes"_s, 200, changesJson(13, false, "[]", "[2]"), 100);
        // A QCoro task starts running when it is called, so both are under way before the first
        // waitFor().
        QCoro::Task<> start = f.todos->catchUp();
        QCoro::Task<SnapshotSync::ChangesOutcome> fromEvent = f.app->sync->fetchChanges();
        QCoro::waitFor(start);
        // The caller that joined gets the same outcome as the one whose request was sent.
        QCOMPARE(QCoro::waitFor(fromEvent), SnapshotSync::ChangesOutcome::applied);
        QCOMPARE(requestsTo(f.backend, u"/sync/changes"_s).size(), 1);
        QCOMPARE(f.app->sync->serverSeq(), 13);
    }

    // A backend without the feed: the stream is not tried again this session, and a catch-up
    // falls back to the whole snapshot, as before.
    void aBackendWithoutTheFeedKeepsToSnapshots()
    {
        StoreFixture f;
        startFromCache(f);
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson(R"([{"name":"跑步","id":2}])"));
        // The first catch-up asks the changes route, meets the 404 and takes the snapshot within
        // the same call.
        QCoro::waitFor(f.todos->catchUp());
        QCOMPARE(requestsTo(f.backend, u"/sync/changes"_s).size(), 1); // 404
        QCOMPARE(requestsTo(f.backend, u"/FocusItem/getmydataV2"_s).size(), 1);
        QCOMPARE(f.todos->todos().size(), 1);
        QVERIFY(f.app->feed->isMissing());

        QCoro::waitFor(f.todos->catchUp());
        // Still one: the 404 is remembered, so the second catch-up goes straight to the snapshot.
        QCOMPARE(requestsTo(f.backend, u"/sync/changes"_s).size(), 1);
        QCOMPARE(requestsTo(f.backend, u"/FocusItem/getmydataV2"_s).size(), 2);

        // Started only after the feed is known to be missing, so not even a first attempt at the
        // stream may be made.
        f.app->feed->start();
        f.clock.advance(SyncEventStream::kLastRetryMs);
        QTest::qWait(50);
        QVERIFY(requestsTo(f.backend, u"/sync/events"_s).isEmpty());
    }

    void aMissingStreamStopsTryingAndTheCatchUpTakesSnapshots()
    {
        StoreFixture f;
        startFromCache(f);
        f.app->feed->start(); // /sync/events is not scripted: 404
        QTRY_VERIFY(f.app->feed->isMissing());
        // The stream's 404 also rules out the changes route, which this test never asks. The
        // knowledge passes both ways, as the test above shows for the opposite order.
        QVERIFY(f.app->sync->changesMissing());
        f.clock.advance(SyncEventStream::kLastRetryMs);
        QTest::qWait(50);
        // Only the first attempt; advancing the clock by a long retry wait brings no other.
        QCOMPARE(requestsTo(f.backend, u"/sync/events"_s).size(), 1);
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson(kTwoTasks));
        QCoro::waitFor(f.todos->catchUp());
        QVERIFY(requestsTo(f.backend, u"/sync/changes"_s).isEmpty());
        QCOMPARE(requestsTo(f.backend, u"/FocusItem/getmydataV2"_s).size(), 1);
    }

    void changesForASignedOutSessionAreDropped()
    {
        StoreFixture f;
        startFromCache(f);
        // The 300 ms delay lets the logout finish before this answer arrives.
        f.backend.respond(
            u"GET"_s, u"/sync/changes"_s, 200, changesJson(13, false, R"([{"name":"新任务","id":5,"status":0}])"), 300);
        QCoro::Task<> late = f.todos->catchUp();
        // The request must have left before the logout; otherwise the test would cover a call that
        // was never sent.
        QTRY_COMPARE(requestsTo(f.backend, u"/sync/changes"_s).size(), 1);
        f.backend.respond(u"POST"_s, u"/logout"_s, 204);
        QCoro::waitFor(f.auth->logout());
        // The logout may write and notify by itself. Clearing the writes and noting the number of
        // notices here limits the checks below to what the late answer does.
        f.prefs.writes.clear();
        const int noticesBefore = int(NoticeQueue::instance().pending().size());

        // The coroutine still has to finish after the session has ended, only without effect on
        // tasks, seq, cache or notices.
        QCoro::waitFor(late);
        QVERIFY(f.todos->todos().isEmpty());
        QCOMPARE(f.app->sync->serverSeq(), 0);
        QVERIFY(f.prefs.writes.isEmpty());
        QCOMPARE(int(NoticeQueue::instance().pending().size()), noticesBefore);
    }

    // The task open on this device was deleted on another: its screens leave, back to where the
    // user came from, with a notice. A change of another task leaves them be.
    void aDeletedTasksScreensLeaveWithANotice_data()
    {
        QTest::addColumn<bool>("withFocus");
        QTest::newRow("detail") << false;
        QTest::newRow("focus mode above the detail") << true;
    }
    void aDeletedTasksScreensLeaveWithANotice()
    {
        QFETCH(bool, withFocus);
        ViewHarness h("Item { objectName: \"root\" }");
        QVERIFY(h.ready());
        StoreFixture f;
        FakeTtsService tts;
        TtsHelper::resetForTest();
        // The fake speech service is in place before any screen that might speak is pushed.
        PlatformRegistry::instance().registerService(channel::tts, &tts);
        startFromCache(f);
        Navigator::instance().push(u"TodoView"_s, { { u"todoId"_s, 1.0 } });
        h.settle();
        if (withFocus) {
            Navigator::instance().push(u"FocusView"_s, { { u"todoId"_s, 1.0 } });
            h.settle();
        }
        // Measured after the pushes, so the same check serves both rows, with and without the
        // focus screen.
        const int depth = h.depth();

        // Touches task 2 only, so the screens of task 1 must stay and no notice may appear.
        f.backend.respond(u"GET"_s, u"/sync/changes"_s, 200,
            changesJson(13, false, R"([{"name":"跑步 5 公里","id":2,"status":0,"index":2}])"));
        QCoro::waitFor(f.todos->catchUp());
        h.settle();
        QCOMPARE(h.depth(), depth);
        QVERIFY(NoticeQueue::instance().pending().isEmpty());

        f.backend.respond(u"GET"_s, u"/sync/changes"_s, 200, changesJson(14, false, "[]", "[1]"));
        QCoro::waitFor(f.todos->catchUp());
        h.settle();
        // Back at the root in both rows: with focus mode open, the detail screen beneath it has to
        // leave too.
        QCOMPARE(h.depth(), 1);
        QCOMPARE(h.currentPage()->objectName(), u"root"_s);
        QVERIFY2(noticeText().contains(u"这个任务已在其他设备上删除"_s), qPrintable(noticeText()));
    }

    // A running focus session keeps its monster through changes of another task and of the
    // focused task's other fields.
    void aFocusSessionKeepsItsMonsterThroughChanges()
    {
        StoreFixture f;
        FakeTtsService tts;
        TtsHelper::resetForTest();
        PlatformRegistry::instance().registerService(channel::tts, &tts);
        startFromCache(f);
        // The view state is used without its screen, directly on the store that the catch-up
        // changes.
        FocusViewState focus(f.todos);
        focus.setTodoId(1);
        QCOMPARE(focus.monsterName(), u"翻开书"_s);
        // Compared after the merge: an equal key means the same monster, where the name alone
        // could also match a newly made one.
        const int monster = focus.monsterKey();
        // Moves the session off its start, so a timer restarted by the merge would show a
        // different time.
        f.clock.advance(65'000);
        const QString clock = focus.focusTime();

        // Task 2 comes first here and task 1 has a new name and level but the same steps, so the
        // session must find its task by id and take over only the changed fields.
        f.backend.respond(u"GET"_s, u"/sync/changes"_s, 200,
            changesJson(13, false, R"([{"name":"跑步 5 公里","id":2,"status":0,"index":2},
                {"name":"读完一章","id":1,"status":0,"index":1,"level":4,
                 "subtasks":[{"content":"翻开书","isComplete":false},{"content":"读一页","isComplete":false}]}])"));
        QCoro::waitFor(f.todos->catchUp());
        QCOMPARE(focus.taskName(), u"读完一章"_s);
        QCOMPARE(focus.level(), 4);
        QCOMPARE(focus.monsterKey(), monster);
        QCOMPARE(focus.monsterName(), u"翻开书"_s);
        // The fake clock has not moved since the text was taken, so a difference could only come
        // from the merge.
        QCOMPARE(focus.focusTime(), clock);
    }
};

QTEST_MAIN(TestChangeFeed)
#include "test_change_feed.moc"
