/*
 * Tests the requests that the stores send through the backend client and how they judge the
 * answers. Each test builds a StoreFixture, whose fake backend records requests and gives prepared
 * answers. Reads such as getMyData() go out directly, while changes enter an outbox and are sent
 * by sendChanges(). A change therefore has three outcomes: accepted and gone, refused and listed,
 * or still pending after a network failure. LogCapture checks the line that a failure leaves
 * behind.
 */
#include "log_capture.h"
#include "net/backend_client.h"
#include "notices/notice_queue.h"
#include "store_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

/// How requests are built and which answers count as success, store by store.
class TestBackendClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bearerTokenIsReadWhenTheRequestIsBuilt()
    {
        StoreFixture f;
        f.backend.respond(u"GET"_s, u"/FocusItem"_s, 200, "[]");
        // "Bearer " goes out; HTTP header parsing drops the trailing blank on arrival.
        QCoro::waitFor(f.todos->getCompletedTodos());
        QCOMPARE(f.backend.last().header("Authorization"), "Bearer");

        f.signIn();
        // Signing in sends nothing after the login request, so last() is still that request. It
        // carries no Authorization header, not even an empty one.
        QCOMPARE(f.backend.last().path, u"/login"_s);
        QVERIFY(!f.backend.last().hasHeader("Authorization"));
        QCOMPARE(f.backend.last().body, R"({"Username":"amy","Password":"pw"})");
        QCoro::waitFor(f.todos->getCompletedTodos());
        // The same store now sends the new token, which shows that the header is not fixed when
        // the store is created.
        QCOMPARE(f.backend.last().header("Authorization"), "Bearer tok");

        QCoro::waitFor(f.auth->logout());
        // The earlier history requests are dropped, or the search below would find one that
        // carried another header.
        f.backend.clearRequests();
        QCoro::waitFor(f.todos->getCompletedTodos());
        // The sign-out's own revocation may arrive after it.
        const QList<FakeBackend::Request> sent = f.backend.requests();
        // last() will not do here, as it could be the revocation, so the request is picked out by
        // its path.
        const auto history = std::find_if(
            sent.cbegin(), sent.cend(), [](const FakeBackend::Request &r) { return r.path == u"/FocusItem"_s; });
        QVERIFY(history != sent.cend());
        QCOMPARE(history->header("Authorization"), "Bearer");
    }

    void contentTypeOnlyWithABody()
    {
        StoreFixture f;
        f.signIn();
        f.backend.respond(u"DELETE"_s, u"/Reward/3"_s, 204);
        f.backend.respond(u"POST"_s, u"/Reward/points"_s, 200, "1300");
        QCoro::waitFor(f.rewards->deleteRewardItem(3));
        // Deleting only records the change; the request goes out here.
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.last().path, u"/Reward/3"_s);
        // The DELETE has no body, so a Content-Type would describe nothing.
        QVERIFY(!f.backend.last().hasHeader("Content-Type"));
        QVERIFY(f.rewards->addPoints(50));
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.last().header("Content-Type"), "application/json");
        // The points go out as a bare JSON number.
        QCOMPARE(f.backend.last().body, "50");
    }

    void snapshotAsksForTheLocalDate()
    {
        StoreFixture f;
        // Half past midnight separates the two dates: in a time zone an hour or more ahead of UTC,
        // the UTC date is still 30 April, while the query must say 20240501.
        f.clock.setNow(*DateTime::parse(u"2024-05-01T00:30:00"_s));
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson());
        QVERIFY(QCoro::waitFor(f.todos->getMyData()));
        QCOMPARE(f.backend.last().query, u"TodayStr=20240501"_s);
    }

    // Each operation accepts exactly one status; a neighbouring success code is a refusal.
    void onlyTheDocumentedStatusSucceeds_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("logLine");
        // An empty logLine marks a row that must succeed; the others give the whole line expected
        // in the log. Updating a task, for instance, takes 204, so a 200 is refused although it is
        // also a success code.
        QTest::newRow("update 200") << u"PUT"_s << u"/FocusItem/12"_s << 200 << u"update"_s
                                    << u"Error updating todo: Exception: Failed to update todo"_s;
        QTest::newRow("update 204") << u"PUT"_s << u"/FocusItem/12"_s << 204 << u"update"_s << QString();
        QTest::newRow("create 201") << u"POST"_s << u"/FocusItem/list"_s << 201 << u"create"_s
                                    << u"Error creating todo: Exception: Failed to create todo"_s;
        QTest::newRow("delete 200") << u"DELETE"_s << u"/FocusItem/12"_s << 200 << u"delete"_s
                                    << u"Error deleting todo: Exception: Failed to delete todo"_s;
        QTest::newRow("reindex 200") << u"PUT"_s << u"/FocusItem/updateindex"_s << 200 << u"reindex"_s
                                     << u"Error updating indices: Exception: Failed to update indices"_s;
        QTest::newRow("focus 204") << u"POST"_s << u"/FocusItem/setfocus"_s << 204 << u"focus"_s
                                   << u"Error setting focus todo: Exception: Failed to set focus todo"_s;
        // The snapshot is the one operation here that is a read, so its result comes from the call
        // and not from the outbox.
        QTest::newRow("snapshot 204") << u"GET"_s << u"/FocusItem/getmydataV2"_s << 204 << u"snapshot"_s
                                      << u"Error fetching data: Exception: Failed to load data"_s;
        QTest::newRow("points 201") << u"POST"_s << u"/Reward/points"_s << 201 << u"points"_s
                                    << u"Error adding points: Exception: Failed to add points"_s;
        QTest::newRow("reward item 200") << u"POST"_s << u"/Reward"_s << 200 << u"rewardItem"_s
                                         << u"Error creating reward item: Exception: Failed to create reward item"_s;
        QTest::newRow("reward item 201") << u"POST"_s << u"/Reward"_s << 201 << u"rewardItem"_s << QString();
        QTest::newRow("pool 201")
            << u"POST"_s << u"/Reward/pool"_s << 201 << u"pool"_s
            << u"Error creating or updating reward pool: Exception: Failed to create or update reward pool"_s;
        QTest::newRow("tips 201") << u"POST"_s << u"/api/Tip"_s << 201 << u"tips"_s
                                  << u"Error setting tips: Exception: Failed to set tips"_s;
    }
    void onlyTheDocumentedStatusSucceeds()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, operation);
        QFETCH(QString, logLine);
        StoreFixture f;
        f.signIn();
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson());
        QCoro::waitFor(f.todos->fetchAllTodos());
        // The sign-in and the first snapshot are forgotten, so that the count of one request below
        // covers only the operation under test.
        f.backend.clearRequests();
        LogCapture log;
        // These are well-formed answers, so the status alone decides the outcome. Operations not
        // listed, such as delete, get an empty body from value().
        const QHash<QString, QByteArray> bodies = {
            { u"create"_s, R"([{"name":"a","id":12,"subtasks":null}])" },
            { u"snapshot"_s, snapshotJson() },
            { u"points"_s, "1300" },
            { u"rewardItem"_s, R"({"name":"奶茶","id":3,"level":0,"owner":7})" },
            { u"pool"_s, R"({"id":1,"rewards":["a"],"owner":7})" },
            { u"tips"_s, "[]" },
        };
        // In the snapshot row this replaces the 200 set above, which was needed for the first
        // load.
        f.backend.respond(method, path, status, bodies.value(operation));
        auto todo = std::make_shared<Todo>();
        todo->id = 12;

        // Changes go through the journal: a refused one is taken back and listed.
        bool succeeded = false;
        // The results of these calls are ignored, because a change is taken on before the backend
        // has answered. Its fate is read from the outbox afterwards.
        if (operation == u"update")
            QCoro::waitFor(f.todos->updateTodo(todo));
        else if (operation == u"create")
            QCoro::waitFor(f.todos->createTodo({ std::make_shared<Todo>() }));
        else if (operation == u"delete")
            QCoro::waitFor(f.todos->deleteTodo(12));
        else if (operation == u"reindex")
            QCoro::waitFor(f.todos->updateIndex({ { 12, 0 } }));
        else if (operation == u"focus")
            QCoro::waitFor(f.todos->setFocusTodo(12));
        else if (operation == u"points")
            f.rewards->addPoints(5);
        else if (operation == u"rewardItem")
            QCoro::waitFor(f.rewards->createRewardItem(u"奶茶"_s));
        else if (operation == u"pool")
            QCoro::waitFor(f.rewards->createOrUpdateRewardPool({ u"a"_s }));
        else if (operation == u"tips")
            QCoro::waitFor(f.rewards->setTips({}));
        if (operation == u"snapshot") {
            succeeded = QCoro::waitFor(f.todos->getMyData()).has_value();
        } else {
            QVERIFY(f.sendChanges());
            // Both lists must be empty: a refused entry and one waiting for another try each count
            // as no success.
            succeeded = f.app->outbox->refusedEntries().isEmpty() && f.app->outbox->pending().isEmpty();
        }
        // One request also means that a refused change is not sent again in the same pass.
        QCOMPARE(f.backend.requests().size(), 1);
        QCOMPARE(succeeded, logLine.isEmpty());
        // The log must match exactly, so a success that logs anything fails as well.
        QCOMPARE(log.lines, logLine.isEmpty() ? QStringList() : QStringList { logLine });
    }

    void transportFailureIsLoggedWithTheOperationsPrefix()
    {
        StoreFixture f;
        f.signIn();
        GlobalConfig::instance().setBackendUrl(u"http://127.0.0.1:1"_s); // nothing listens there
        LogCapture log;
        auto todo = std::make_shared<Todo>();
        todo->id = 4;
        // The result is true although nothing can be reached: it says that the change was
        // recorded, not that it was delivered.
        QVERIFY(QCoro::waitFor(f.todos->updateTodo(todo))); // kept, and tried again later
        QVERIFY(f.sendChanges());
        QCOMPARE(f.app->outbox->pending().size(), 1);
        QCOMPARE(log.lines.size(), 1);
        // The operation's prefix is followed by the transport's own error. The "Exception: Failed"
        // wording belongs to answers with the wrong status, and here there was no answer.
        QVERIFY2(log.lines[0].startsWith(u"Error updating todo: "_s), qPrintable(log.lines[0]));
        QVERIFY(!log.lines[0].contains(u"Exception: Failed"_s));
    }

    // An answer that broke off or never came is a network failure, never a success.
    void brokenAnswersAreNetworkFailures_data()
    {
        QTest::addColumn<int>("fault");
        // The enum travels as an int, which the data table can hold without registering a type,
        // and is cast back where it is used.
        QTest::newRow("body cut short") << int(FakeBackend::Fault::cutShort);
        QTest::newRow("no answer at all") << int(FakeBackend::Fault::silent);
    }
    void brokenAnswersAreNetworkFailures()
    {
        QFETCH(int, fault);
        StoreFixture f;
        f.signIn();
        // The short limit ends the wait in the row where no answer ever comes.
        BackendClient::instance().setTransferTimeoutMs(300);
        // The body is a number on purpose: cut short, "123" still parses, so only the broken
        // transfer shows that it cannot be used.
        f.backend.respond(u"POST"_s, u"/Reward/points"_s, 200, "123456", 0, FakeBackend::Fault(fault));
        LogCapture log;
        // With min and max both 5 nothing is left to chance, and the total must go from 0 to 5.
        QCoro::waitFor(f.todos->smallReward({ .min = 5, .max = 5 }));
        QVERIFY(f.sendChanges());
        QCOMPARE(f.todos->points(), 5); // not the 123 that arrived
        QCOMPARE(f.app->outbox->pending().size(), 1); // kept for another try
        QCOMPARE(log.count(u"Error adding points: "_s), 1);

        // The sign-out gets a whole answer; only the login after it is broken, to show that the
        // fault does not sign anyone in.
        f.backend.respond(u"POST"_s, u"/logout"_s, 204);
        QCoro::waitFor(f.auth->logout());
        f.backend.respond(u"POST"_s, u"/login"_s, 200, R"({"token":"tok"})", 0, FakeBackend::Fault(fault));
        QVERIFY(!QCoro::waitFor(f.auth->login(u"amy"_s, u"pw"_s)));
        QVERIFY(f.auth->lastErrorWasNetwork());
        QVERIFY(!f.auth->isLoggedIn());
        // The client is shared by the whole process, so the 300 ms limit would otherwise carry
        // over into later tests.
        BackendClient::instance().setTransferTimeoutMs(0);
    }

    void taskWithoutIdIsNeverSent()
    {
        StoreFixture f;
        LogCapture log;
        QVERIFY(!QCoro::waitFor(f.todos->updateTodo(std::make_shared<Todo>())));
        QVERIFY(f.backend.requests().isEmpty());
        QCOMPARE(log.lines, QStringList { u"Error updating todo: Exception: Todo has no id"_s });
    }

    void reorderBodyKeepsTheGivenOrder()
    {
        StoreFixture f;
        f.signIn();
        f.backend.respond(u"PUT"_s, u"/FocusItem/updateindex"_s, 204);
        // The ids follow no sorted order: by number they would run 9, 12, 17, and as text 12, 17,
        // 9. A body built from a sorted map would therefore not match.
        QVERIFY(QCoro::waitFor(f.todos->updateIndex({ { 12, 0 }, { 9, 1 }, { 17, 2 } })));
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.last().body, R"({"12":0,"9":1,"17":2})");
    }
};

QTEST_GUILESS_MAIN(TestBackendClient)
#include "test_backend_client.moc"
