#include "log_capture.h"
#include "notices/notice_queue.h"
#include "store_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

const QByteArray kThreeTasks = R"([
    {"name":"open","id":1,"status":0,"subtasks":[]},
    {"name":"done","id":2,"status":0,"completeTime":"2024-05-01T08:00:00.000"},
    {"name":"later","id":3,"status":1}])";

} // namespace

class TestTodoController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void snapshotAppliesToEveryStore()
    {
        StoreFixture f;
        QAbstractItemModelTester tester(f.todos->todosModel());
        QSignalSpy todosChanged(f.todos->todosModel(), &ObservableList::changed);
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200,
            snapshotJson(kThreeTasks, 1, R"([{"content":"先做五分钟"}])",
                R"([{"id":1,"rewards":["奶茶","奶茶"]},{"id":2,"rewards":["x"]}])",
                R"([{"name":"b","index":2},{"name":"a","index":1}])", R"([{"name":"电影","id":5,"level":0}])"));
        f.todos->setIsTipVisible(false);
        LogCapture log;
        QCoro::waitFor(f.todos->fetchAllTodos());

        QCOMPARE(f.todos->todos().size(), 3);
        QVERIFY(todosChanged.count() >= 1);
        QCOMPARE(GlobalConfig::instance().currentUser()->name, u"amy"_s);
        QCOMPARE(f.todos->points(), 1250);
        QCOMPARE(f.templates->templates().size(), 2);
        QCOMPARE(f.templates->templates()[0].name, u"a"_s);
        QCOMPARE(f.rewards->rewardItems().size(), 1);
        QCOMPARE(f.rewards->poolRewards(), QStringList({ u"奶茶"_s, u"奶茶"_s })); // only the first pool
        QCOMPARE(f.todos->focusTodoId(), 1);
        QCOMPARE(f.todos->tips().size(), 1);
        QVERIFY(f.todos->isTipVisible());
        QCOMPARE(log.lines.size(), 2);
        QCOMPARE(log.lines[0], u"Saved data to local storage"_s);
        QVERIFY(log.lines[1].startsWith(u"fetchAllTodos took "_s) && log.lines[1].endsWith(u"ms"_s));
    }

    void focusRules_data()
    {
        QTest::addColumn<qint64>("focusItemId");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("open task") << qint64(3) << qint64(3);
        QTest::newRow("completed task") << qint64(2) << qint64(-1);
        QTest::newRow("no such task") << qint64(99) << qint64(-1);
    }
    void focusRules()
    {
        QFETCH(qint64, focusItemId);
        QFETCH(qint64, expected);
        StoreFixture f;
        f.todos->assignFocusTodo(std::make_shared<Todo>());
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson(kThreeTasks, focusItemId));
        QCoro::waitFor(f.todos->fetchAllTodos());
        QCOMPARE(f.todos->focusTodoId(), expected);
        QCOMPARE(f.todos->hasFocusTodo(), expected >= 0);
    }

    void snapshotWithoutPoolsStillAppliesFocusAndTips()
    {
        StoreFixture f;
        f.rewards->setRewardPool(RewardPool { 1, { u"x"_s }, 7 });
        f.backend.respond(
            u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson(kThreeTasks, 3, R"([{"content":"t"}])"));
        QCoro::waitFor(f.todos->fetchAllTodos());
        QVERIFY(!f.rewards->hasRewardPool());
        QCOMPARE(f.todos->focusTodoId(), 3);
        QCOMPARE(f.todos->tips().size(), 1);
    }

    void failedFetchShowsTheNoticeAndKeepsTheData()
    {
        StoreFixture f;
        f.todos->todosModel()->replaceAll({ std::make_shared<Todo>() });
        const int noticesBefore = int(NoticeQueue::instance().pending().size());
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 500);
        LogCapture log;
        QCoro::waitFor(f.todos->fetchAllTodos());
        QCOMPARE(f.todos->todos().size(), 1);
        const auto notices = NoticeQueue::instance().pending();
        QCOMPARE(notices.size(), noticesBefore + 1);
        QCOMPARE(notices.last().title, u"提示"_s);
        QCOMPARE(notices.last().message, u"网络连接失败"_s);
        QCOMPARE(notices.last().kind, NoticeQueue::Kind::error);
        QCOMPARE(log.lines.size(), 2);
        QCOMPARE(log.lines[0], u"Error fetching data: Exception: Failed to load data"_s);
        QVERIFY(f.prefs.writes.isEmpty());
    }

    // Every answer belongs to the session it was sent in; once that ended it reaches nothing.
    void aSnapshotOfASignedOutAccountIsDropped()
    {
        StoreFixture f;
        f.signIn();
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson(kThreeTasks, 1), 300);
        QCoro::Task<> late = f.todos->fetchAllTodos();
        QTRY_COMPARE(f.backend.requests().size(), 2); // the sign-in, then the snapshot
        f.todos->setCurrentTabIndex(3);
        QCoro::waitFor(f.auth->logout());
        f.backend.respond(u"POST"_s, u"/login"_s, 200, R"({"token":"bob"})");
        QVERIFY(QCoro::waitFor(f.auth->login(u"bob"_s, u"pw"_s)));
        const int noticesBefore = int(NoticeQueue::instance().pending().size());

        QCoro::waitFor(late);
        QVERIFY(f.todos->todos().isEmpty());
        QCOMPARE(f.todos->points(), 0);
        QVERIFY(!f.todos->hasFocusTodo());
        QCOMPARE(f.todos->currentTabIndex(), 0);
        QVERIFY(!GlobalConfig::instance().currentUser());
        QVERIFY(!f.prefs.values.contains(u"todo_data"_s));
        QCOMPARE(int(NoticeQueue::instance().pending().size()), noticesBefore);

        // The new session's own answers go through.
        QCoro::waitFor(f.todos->fetchAllTodos());
        QCOMPARE(f.todos->todos().size(), 3);
        QCOMPARE(f.backend.last().header("Authorization"), "Bearer bob");
    }

    // A 200 whose body is not a snapshot is a failed fetch: the stores and the cache keep the
    // account they had, and the user hears of the failure.
    void undecodableSnapshotIsAFailedFetch_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no user") << QByteArray(R"({"user":null})");
        QTest::newRow("wrong types") << QByteArray(R"({"user":"x","items":{},"time":5})");
        QTest::newRow("an array") << QByteArray("[]");
        QTest::newRow("not JSON") << QByteArray("<html>");
    }
    void undecodableSnapshotIsAFailedFetch()
    {
        QFETCH(QByteArray, body);
        StoreFixture f;
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson(kThreeTasks, 1));
        QCoro::waitFor(f.todos->fetchAllTodos());
        const QVariant cached = f.prefs.values.value(u"todo_data"_s);
        const int noticesBefore = int(NoticeQueue::instance().pending().size());

        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, body);
        LogCapture log;
        QCoro::waitFor(f.todos->fetchAllTodos());
        QCOMPARE(f.todos->todos().size(), 3);
        QCOMPARE(f.todos->points(), 1250);
        QCOMPARE(f.prefs.values.value(u"todo_data"_s), cached);
        QCOMPARE(int(NoticeQueue::instance().pending().size()), noticesBefore + 1);
        QCOMPARE(NoticeQueue::instance().pending().last().message, u"网络连接失败"_s);
        QVERIFY(log.lines.first().startsWith(u"Error fetching data: "_s));
    }

    void cacheRoundTripHoldsNoPassword()
    {
        StoreFixture f;
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson(kThreeTasks, 1));
        QCoro::waitFor(f.todos->fetchAllTodos());
        const QString cached = f.prefs.values.value(u"todo_data"_s).toString();
        QVERIFY(cached.contains(u"\"userDescription\":\"d\""_s));
        QVERIFY(!cached.contains(u"password"_s));
        QVERIFY(!cached.contains(u"pw-hash"_s));

        StoreFixture again; // a new run on the same cache
        again.prefs.values = f.prefs.values;
        LogCapture log;
        QCoro::waitFor(again.todos->fetchLocal());
        QCOMPARE(log.lines, QStringList({ u"fetch local success"_s, u"Loaded initial data from local storage"_s }));
        QCOMPARE(again.todos->todos().size(), 3);
        QCOMPARE(again.todos->focusTodoId(), 1);
        QVERIFY(again.backend.requests().isEmpty());
    }

    // Someone who quit without signing out leaves a cache; the next person to sign in on this
    // machine never sees it.
    void theCacheOfAnotherAccountIsNeverShown_data()
    {
        QTest::addColumn<QString>("signedInAs");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the same account") << u"amy"_s << true;
        QTest::newRow("another account") << u"bob"_s << false;
    }
    void theCacheOfAnotherAccountIsNeverShown()
    {
        QFETCH(QString, signedInAs);
        QFETCH(bool, shown);
        StoreFixture f;
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson(kThreeTasks, 1));
        QCoro::waitFor(f.todos->fetchAllTodos()); // amy's snapshot is cached

        StoreFixture next; // a new run without a keyring: the sign-in screen first
        next.prefs.values = f.prefs.values;
        next.backend.respond(u"POST"_s, u"/login"_s, 200, R"({"token":"t"})");
        QVERIFY(QCoro::waitFor(next.auth->login(signedInAs, u"pw"_s)));
        QCoro::waitFor(next.todos->fetchLocal());
        QCOMPARE(next.todos->todos().size(), shown ? 3 : 0);
        QCOMPARE(next.todos->points(), shown ? 1250 : 0);
        QCOMPARE(next.prefs.values.contains(u"todo_data"_s), shown);
    }

    void emptyOrBrokenCache_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("absent") << QVariant() << QString();
        QTest::newRow("empty text") << QVariant(u""_s) << QString();
        QTest::newRow("not JSON") << QVariant(u"{oops"_s) << u"Error loading from local storage: "_s;
        QTest::newRow("not an object") << QVariant(u"[1]"_s) << u"Error loading from local storage: "_s;
    }
    void emptyOrBrokenCache()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, logLine);
        StoreFixture f;
        if (stored.isValid())
            f.prefs.values.insert(u"todo_data"_s, stored);
        LogCapture log;
        QCoro::waitFor(f.todos->fetchLocal());
        QVERIFY(f.todos->todos().isEmpty());
        if (logLine.isEmpty()) {
            QVERIFY(log.lines.isEmpty());
        } else {
            QCOMPARE(log.lines.size(), 1);
            QVERIFY(log.lines[0].startsWith(logLine));
        }
    }

    void createShowsAtOnceAndTakesTheBackendsIds()
    {
        StoreFixture f;
        f.signIn();
        f.backend.respond(u"POST"_s, u"/FocusItem/list"_s, 200, R"([{"name":"a","id":20},{"name":"b","id":21}])");
        auto a = std::make_shared<Todo>();
        a->name = u"a"_s;
        auto b = std::make_shared<Todo>();
        b->name = u"b"_s;
        const auto created = QCoro::waitFor(f.todos->createTodoAndReturn({ a, b }));
        QCOMPARE(created->size(), 2);
        QCOMPARE(f.todos->todos(), TodoList({ a, b })); // before the backend answers
        QVERIFY(isLocalId(*a->id));
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.last().body.left(20), R"([{"name":"a","id":nu)");
        QCOMPARE(a->id, 20);
        QCOMPARE(b->id, 21);
        QCOMPARE(f.todos->todos(), TodoList({ a, b }));
    }

    void withoutAnAccountNothingIsRecorded()
    {
        StoreFixture f;
        f.app->outbox->setAccount({});
        auto a = std::make_shared<Todo>();
        a->name = u"a"_s;
        QVERIFY(!QCoro::waitFor(f.todos->createTodo({ a })));
        QVERIFY(f.todos->todos().isEmpty());
    }

    void updateReplacesTheTaskByIdAndRefreshes()
    {
        StoreFixture f;
        f.signIn();
        auto stored = std::make_shared<Todo>();
        stored->id = 5;
        f.todos->todosModel()->replaceAll({ stored });
        f.backend.respond(u"PUT"_s, u"/FocusItem/5"_s, 204);
        f.backend.respond(u"PUT"_s, u"/FocusItem/6"_s, 204);
        QSignalSpy changed(f.todos->todosModel(), &ObservableList::changed);

        auto edited = std::make_shared<Todo>();
        edited->id = 5;
        QVERIFY(QCoro::waitFor(f.todos->updateTodo(edited, false)));
        QCOMPARE(f.todos->todos()[0], edited);
        QCOMPARE(changed.count(), 1);
        QVERIFY(QCoro::waitFor(f.todos->updateTodo(edited)));
        QCOMPARE(changed.count(), 3); // the replacement, then the extra refresh

        auto stranger = std::make_shared<Todo>();
        stranger->id = 6;
        QVERIFY(QCoro::waitFor(f.todos->updateTodo(stranger)));
        QVERIFY(f.sendChanges());
        QCOMPARE(f.todos->todos().size(), 1);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(f.backend.last().path, u"/FocusItem/6"_s);
    }

    void deletingTheFocusTaskClearsFocus()
    {
        StoreFixture f;
        f.signIn();
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson(kThreeTasks, 1));
        QCoro::waitFor(f.todos->fetchAllTodos());
        f.backend.respond(u"DELETE"_s, u"/FocusItem/1"_s, 204);
        QVERIFY(QCoro::waitFor(f.todos->deleteTodo(1)));
        QCOMPARE(f.todos->todos().size(), 2);
        QVERIFY(!f.todos->hasFocusTodo());
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.last().path, u"/FocusItem/1"_s);

        // A deletion the backend refuses brings the task back.
        f.backend.respond(u"DELETE"_s, u"/FocusItem/3"_s, 404);
        QVERIFY(QCoro::waitFor(f.todos->deleteTodo(3)));
        QCOMPARE(f.todos->todos().size(), 1);
        QVERIFY(f.sendChanges());
        QCOMPARE(f.todos->todos().size(), 2);
        QVERIFY(f.todos->findById(3));
    }

    void setFocusStampsStartTimeOnTheBackendClock()
    {
        StoreFixture f;
        f.signIn();
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson(kThreeTasks, 0));
        QCoro::waitFor(f.todos->fetchAllTodos());
        f.backend.respond(u"POST"_s, u"/FocusItem/setfocus"_s, 200);

        QVERIFY(QCoro::waitFor(f.todos->setFocusTodo(3)));
        QCOMPARE(f.todos->focusTodoId(), 3);
        QCOMPARE(f.todos->focusTodo()->startTime->toIso8601String(), u"2024-05-01T01:00:00.000"_s);
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.last().body, "3");

        QVERIFY(QCoro::waitFor(f.todos->setFocusTodo(-1)));
        QVERIFY(!f.todos->hasFocusTodo());
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.last().body, "-1");

        // A refused choice is taken back: the focus is what the backend holds.
        f.backend.respond(u"POST"_s, u"/FocusItem/setfocus"_s, 400);
        QVERIFY(QCoro::waitFor(f.todos->setFocusTodo(1)));
        QCOMPARE(f.todos->focusTodoId(), 1);
        QVERIFY(f.sendChanges());
        QVERIFY(!f.todos->hasFocusTodo());
    }

    void groupsByLocalDateNewestFirst()
    {
        auto make = [](const char *completed) {
            auto t = std::make_shared<Todo>();
            if (completed)
                t->completeTime = DateTime::parse(QString::fromLatin1(completed));
            return t;
        };
        const TodoList list = { make("2024-05-01T23:59:00"), make("2024-05-02T00:01:00"), make(nullptr),
            make("2024-05-01T16:30:00Z"), make("2024-05-01T08:00:00") };
        const auto groups = TodoController::groupTodosByDate(list);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].first, QDate(2024, 5, 2));
        QCOMPARE(groups[0].second.size(), 2); // 00:01 and the UTC 16:30 (00:30 local)
        QCOMPARE(groups[1].first, QDate(2024, 5, 1));
        QCOMPARE(groups[1].second.size(), 2);
        // Grouping is a query: the records every screen shares keep their stored time.
        QVERIFY(list[3]->completeTime->isUtc());
        QCOMPARE(list[3]->completeTime->toIso8601String(), u"2024-05-01T16:30:00.000Z"_s);
    }

    void minimalModeWritesThePreference()
    {
        StoreFixture f;
        QSignalSpy spy(f.todos.get(), &TodoController::homeMinimalModeChanged);
        f.todos->setHomeMinimalMode(true);
        QVERIFY(f.todos->homeMinimalMode());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(f.prefs.values.value(u"minimal_mode"_s), QVariant(true));
    }
};

QTEST_GUILESS_MAIN(TestTodoController)
#include "test_todo_controller.moc"
