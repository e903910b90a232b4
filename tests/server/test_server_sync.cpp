// The change feed on each engine: every change of an account raises its number and shows in
// GET /sync/changes after the number before it; the event streams follow the commits, hold to
// their limits and end with their token.
#include "api_client.h"
#include "event_stream_client.h"
#include "server_process.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QThread>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace quendra::test;

namespace {

// The server gets this as its keep-alive interval, and the stream tests wait in multiples of it: 3
// × 300 = 900 ms for a keep-alive, 4 × 300 = 1200 ms for a stream to close. A larger value makes
// those waits longer.
constexpr int kKeepAliveMs = 300;

// Takes both array forms of the feed: objects, whose "id" is read, and bare numbers such as those
// in deletedItemIds. Order is kept, so comparing two results compares their order too. An entry
// without a usable number comes out as 0.
QList<qint64> idsOf(const QJsonArray &array)
{
    QList<qint64> ids;
    for (const QJsonValue &value : array)
        ids.append(value.isObject() ? value.toObject().value(u"id"_s).toInteger() : value.toInteger());
    return ids;
}

QJsonObject task(const QString &name)
{
    return QJsonObject { { u"name"_s, name }, { u"status"_s, 0 } };
}

} // namespace

// The tests share one server, and each signs up accounts of its own, so an account's numbers start
// at 0 whatever ran before. A test that needs other limits or intervals starts a private
// ServerProcess, because these are set on the command line.
class TestServerSync : public QObject
{
    Q_OBJECT

    ServerProcess m_server;
    // Made in initTestCase, since the port is read from the running server. It is declared after
    // m_server and so is destroyed before it.
    std::unique_ptr<ApiClient> m_api;
    // Counts sign-ups so that no name is used twice on the shared server.
    // aSignedOutTokenEndsItsStream also rebuilds the last name from it.
    int m_users = 0;

    // Returns the token of the new account. The counter is raised first, so the first name ends in
    // 1 and m_users is always the number in the latest name.
    QString newUser() { return m_api->signUp(u"同步"_s + QString::number(++m_users)); }

    // Asks for what changed after the given number. A status other than 200 is only logged here,
    // because the test macros return without a value and cannot stand in a function that returns
    // one. The caller's comparison then fails on the body it gets.
    QJsonObject changes(const QString &token, qint64 since)
    {
        const ApiReply reply = m_api->get(u"/sync/changes?since="_s + QString::number(since), token);
        if (reply.status != 200)
            qWarning("changes answered %d: %s", reply.status, reply.body.constData());
        return reply.object();
    }

    // Reads the account's current number from a full answer. The default of -1 keeps an answer
    // without a number from passing for a new account, which stands at 0.
    qint64 seqOf(const QString &token) { return changes(token, 0).value(u"seq"_s).toInteger(-1); }

private Q_SLOTS:
    // A failure here makes Qt Test skip the test functions, so none of them has to check that the
    // server runs.
    void initTestCase()
    {
        QVERIFY2(m_server.start({ u"--keep-alive-ms"_s, QString::number(kKeepAliveMs) }), qPrintable(m_server.error()));
        m_api = std::make_unique<ApiClient>(m_server.host(), m_server.port());
    }

    // Each write, one after the other in one account: the number rises by one, and the answer
    // after the number before holds just that change.
    void eachChangeShowsAfterTheNumberBeforeIt()
    {
        const QString token = newUser();
        ApiClient &api = *m_api;
        // Signing up is not counted as a change.
        QCOMPARE(seqOf(token), 0);
        // Two tasks in one request are one change: the number goes from 0 to 1, not to 2, and both
        // ids show in the answer.
        const auto created = api.post(u"/FocusItem/list"_s, toJson(QJsonArray { task(u"一"_s), task(u"二"_s) }), token);
        QCOMPARE(created.status, 200);
        const QList<qint64> tasks = idsOf(created.array());
        QCOMPARE(changes(token, 0).value(u"seq"_s).toInteger(), 1);
        QCOMPARE(idsOf(changes(token, 0).value(u"items"_s).toArray()), tasks);

        // The steps that create the reward item and the template fill these in, and later steps
        // read them through the lambdas' references. The order of the steps therefore matters: a
        // deletion moved before its creation would ask for id 0.
        qint64 itemId = 0;
        qint64 templateId = 0;
        struct Step
        {
            // Printed when a step fails, since the loop's line number is the same for all of them.
            const char *name;
            // Sends one request and returns its HTTP status.
            std::function<int()> change;
            // Gets the answer for the number before the change. It returns nothing, so that
            // QCOMPARE and QVERIFY can be used inside it.
            std::function<void(const QJsonObject &)> check;
        };
        const QJsonObject nothing;
        const std::vector<Step> steps = {
            { "edit a task",
                [&] { return api.put(u"/FocusItem/%1"_s.arg(tasks[0]), toJson(task(u"改过"_s)), token).status; },
                [&](const QJsonObject &a) {
                    // Two tasks exist, but only the edited one may show.
                    QCOMPARE(a.value(u"items"_s).toArray().size(), 1);
                    QCOMPARE(a.value(u"items"_s).toArray().first().toObject().value(u"name"_s).toString(), u"改过"_s);
                    // Parts of the account that the change did not touch come as null, which
                    // differs from an empty list.
                    QVERIFY(a.value(u"user"_s).isNull());
                    QVERIFY(a.value(u"rewardPools"_s).isNull());
                } },
            { "reorder tasks",
                [&] {
                    // The body maps a task id to its new index, so only the second task is moved.
                    return api.put(u"/FocusItem/updateindex"_s, u"{\"%1\": 7}"_s.arg(tasks[1]).toUtf8(), token).status;
                },
                [&](const QJsonObject &a) {
                    QCOMPARE(idsOf(a.value(u"items"_s).toArray()), QList<qint64> { tasks[1] });
                    QCOMPARE(a.value(u"items"_s).toArray().first().toObject().value(u"index"_s).toInt(), 7);
                } },
            { "add points", [&] { return api.post(u"/Reward/points"_s, "500", token).status; },
                [&](const QJsonObject &a) {
                    QCOMPARE(a.value(u"user"_s).toObject().value(u"points"_s).toInteger(), 500);
                    QVERIFY(a.value(u"items"_s).toArray().isEmpty());
                } },
            { "deduct points", [&] { return api.post(u"/Reward/points/deduct"_s, "200", token).status; },
                [&](const QJsonObject &a) {
                    // 500 added before, less 200, leaves 300. The feed carries the resulting
                    // balance, not the difference.
                    QCOMPARE(a.value(u"user"_s).toObject().value(u"points"_s).toInteger(), 300);
                } },
            { "description", [&] { return api.post(u"/Login/updateuserdescription"_s, "\"新的我\"", token).status; },
                [&](const QJsonObject &a) {
                    QCOMPARE(a.value(u"user"_s).toObject().value(u"userDescription"_s).toString(), u"新的我"_s);
                } },
            { "focus", [&] { return api.post(u"/FocusItem/setfocus"_s, QByteArray::number(tasks[0]), token).status; },
                [&](const QJsonObject &a) {
                    QCOMPARE(a.value(u"user"_s).toObject().value(u"focusItemId"_s).toInteger(), tasks[0]);
                } },
            { "tips",
                [&] { return api.post(u"/api/Tip"_s, R"([{"id":1,"content":"喝水","isShow":true}])", token).status; },
                [&](const QJsonObject &a) {
                    QCOMPARE(a.value(u"user"_s).toObject().value(u"tips"_s).toArray().size(), 1);
                } },
            { "pool", [&] { return api.post(u"/Reward/pool"_s, R"({"rewards":["看电影","散步"]})", token).status; },
                [&](const QJsonObject &a) {
                    QCOMPARE(a.value(u"rewardPools"_s).toArray().size(), 1);
                    QCOMPARE(
                        a.value(u"rewardPools"_s).toArray().first().toObject().value(u"rewards"_s).toArray().size(), 2);
                    // A new pool does not count as a change of the user part.
                    QVERIFY(a.value(u"user"_s).isNull());
                } },
            { "reward item",
                [&] {
                    const ApiReply r = api.post(u"/Reward"_s, R"({"name":"奶茶","level":1})", token);
                    // The id is kept for this step's check and for the deletion in the next step.
                    itemId = r.object().value(u"id"_s).toInteger();
                    return r.status;
                },
                [&](const QJsonObject &a) {
                    QCOMPARE(idsOf(a.value(u"rewardItems"_s).toArray()), QList<qint64> { itemId });
                } },
            { "delete the reward item", [&] { return api.del(u"/Reward/%1"_s.arg(itemId), token).status; },
                [&](const QJsonObject &a) {
                    // A deleted entry shows by its id alone and must no longer be among the live
                    // ones, or a client would add it again.
                    QCOMPARE(idsOf(a.value(u"deletedRewardItemIds"_s).toArray()), QList<qint64> { itemId });
                    QVERIFY(a.value(u"rewardItems"_s).toArray().isEmpty());
                } },
            { "template",
                [&] {
                    const ApiReply r = api.post(u"/api/Template"_s, R"({"name":"晨跑"})", token);
                    templateId = r.object().value(u"id"_s).toInteger();
                    return r.status;
                },
                [&](const QJsonObject &a) {
                    QCOMPARE(idsOf(a.value(u"todoTemplates"_s).toArray()), QList<qint64> { templateId });
                } },
            { "edit the template",
                [&] { return api.put(u"/api/Template/%1"_s.arg(templateId), R"({"name":"夜跑"})", token).status; },
                [&](const QJsonObject &a) {
                    QCOMPARE(a.value(u"todoTemplates"_s).toArray().first().toObject().value(u"name"_s).toString(),
                        u"夜跑"_s);
                } },
            { "delete the template", [&] { return api.del(u"/api/Template/%1"_s.arg(templateId), token).status; },
                [&](const QJsonObject &a) {
                    QCOMPARE(idsOf(a.value(u"deletedTemplateIds"_s).toArray()), QList<qint64> { templateId });
                } },
            { "delete a task", [&] { return api.del(u"/FocusItem/%1"_s.arg(tasks[1]), token).status; },
                [&](const QJsonObject &a) {
                    QCOMPARE(idsOf(a.value(u"deletedItemIds"_s).toArray()), QList<qint64> { tasks[1] });
                    QVERIFY(a.value(u"items"_s).toArray().isEmpty());
                } },
        };
        // Creating the two tasks took number 1, so the first step must lead to 2.
        qint64 seq = 1;
        for (const Step &step : steps) {
            const int status = step.change();
            // Integer division accepts the whole 2xx range: 204 / 100 is 2, as is 200 / 100.
            QVERIFY2(status / 100 == 2, step.name);
            const QJsonObject answer = changes(token, seq);
            QVERIFY2(answer.value(u"seq"_s).toInteger() == seq + 1, step.name);
            // Asking from the number just before must give the difference alone. A full answer
            // would also contain the change and hide a feed that never narrows.
            QVERIFY2(!answer.value(u"full"_s).toBool(), step.name);
            step.check(answer);
            // A failed comparison inside check only leaves that lambda, not this function. The
            // loop therefore asks Qt Test whether something failed, names the step and stops,
            // since later steps build on this one.
            if (QTest::currentTestFailed())
                qWarning("at step: %s", step.name);
            QVERIFY(!QTest::currentTestFailed());
            ++seq;
        }

        // A write that fails changes nothing; a retried one with the same key counts once.
        QCOMPARE(api.put(u"/FocusItem/999999"_s, toJson(task(u"无"_s)), token).status, 404);
        // The balance is 300 at this point, so the deduction is refused.
        QCOMPARE(api.post(u"/Reward/points/deduct"_s, "100000", token).status, 400);
        QCOMPARE(seqOf(token), seq);
        // Written out by hand to carry the Idempotency-Key header, and sent twice unchanged.
        // Content-Length is 2 for the body "10"; change both together.
        const QByteArray keyed = "POST /Reward/points HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token.toUtf8()
            + "\r\nIdempotency-Key: k-1\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n10";
        QCOMPARE(api.exchange(keyed).status, 200);
        // The retry is answered with 200 like the first request, yet the number rises only once
        // and the balance goes from 300 to 310, not 320.
        QCOMPARE(api.exchange(keyed).status, 200);
        QCOMPARE(seqOf(token), seq + 1);
        ++seq;

        // Up to date: nothing. From 0, or from a number this server never gave: the whole account.
        const QJsonObject current = changes(token, seq);
        QCOMPARE(current.value(u"full"_s).toBool(), false);
        QVERIFY(current.value(u"items"_s).toArray().isEmpty() && current.value(u"user"_s).isNull());
        // seq + 5 lies ahead of the account, as it might for a client that last spoke to another
        // database. It must get everything instead of an empty answer.
        for (const qint64 since : { qint64(0), seq + 5 }) {
            const QJsonObject full = changes(token, since);
            QCOMPARE(full.value(u"full"_s).toBool(), true);
            QCOMPARE(full.value(u"seq"_s).toInteger(), seq);
            // The second task was deleted in the last step, so only the first is left.
            QCOMPARE(idsOf(full.value(u"items"_s).toArray()), QList<qint64> { tasks[0] });
            // 500 - 200 + 10, with the retried 10 counted once.
            QCOMPARE(full.value(u"user"_s).toObject().value(u"points"_s).toInteger(), 310);
            QCOMPARE(full.value(u"rewardPools"_s).toArray().size(), 1);
            // A full answer names no deletions, so a client has to replace what it holds and not
            // merge into it.
            QVERIFY(full.value(u"deletedItemIds"_s).toArray().isEmpty());
        }
        // From before the deletion: listed, whatever came after.
        QCOMPARE(idsOf(changes(token, 1).value(u"deletedItemIds"_s).toArray()), QList<qint64> { tasks[1] });
    }

    // Only the newest deletions are kept: a client from before them gets the whole account.
    void aClientFromBeforeTheKeptDeletionsGetsTheWholeAccount()
    {
        // A server of its own, so that the small limit does not reach the other tests.
        ServerProcess server;
        QVERIFY2(server.start({ u"--kept-deletions"_s, u"2"_s }), qPrintable(server.error()));
        ApiClient api(server.host(), server.port());
        const QString token = api.signUp(u"窗口"_s);
        const ApiReply created = api.post(u"/FocusItem/list"_s,
            toJson(QJsonArray { task(u"一"_s), task(u"二"_s), task(u"三"_s), task(u"四"_s), task(u"留"_s) }), token);
        const QList<qint64> tasks = idsOf(created.array());
        // Creating the list took number 1. Deleting tasks[0] to tasks[3] one by one takes the next
        // four, and tasks[4] stays.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(api.del(u"/FocusItem/%1"_s.arg(tasks[i]), token).status, 204); // numbers 2 to 5

        const auto answer
            = [&](qint64 since) { return api.get(u"/sync/changes?since="_s + QString::number(since), token).object(); };
        // With two deletions kept, those numbered 4 and 5 remain. From 1 the client would miss 2
        // and 3, and from 2 it would miss 3, so neither can be served a difference.
        for (const qint64 since : { 1, 2 }) {
            const QJsonObject full = answer(since);
            QVERIFY(full.value(u"full"_s).toBool());
            QCOMPARE(full.value(u"seq"_s).toInteger(), 5);
            QCOMPARE(idsOf(full.value(u"items"_s).toArray()), QList<qint64> { tasks[4] });
        }
        // The edge of the window: from 3 only the deletions 4 and 5 are needed, and both are still
        // kept.
        const QJsonObject kept = answer(3);
        QVERIFY(!kept.value(u"full"_s).toBool());
        QCOMPARE(idsOf(kept.value(u"deletedItemIds"_s).toArray()), (QList<qint64> { tasks[2], tasks[3] }));
    }

    void refusesWhatItCannotAnswer()
    {
        const QString token = newUser();
        // In turn: no number, an empty one, a negative one, letters, a fraction, and a valid
        // number with a dashed date. TodayStr is accepted without dashes, as in 20240501 below.
        for (const QString &query : { u""_s, u"?since="_s, u"?since=-1"_s, u"?since=abc"_s, u"?since=1.5"_s,
                 u"?since=0&TodayStr=2024-05-01"_s }) {
            QCOMPARE(m_api->get(u"/sync/changes"_s + query, token).status, 400);
        }
        QCOMPARE(m_api->get(u"/sync/changes?since=0"_s, u"not-a-token"_s).status, 401);
        QCOMPARE(m_api->get(u"/sync/events"_s, u"not-a-token"_s).status, 401);

        // A full answer with TodayStr holds what the snapshot holds.
        m_api->post(u"/FocusItem/list"_s,
            R"([{"name":"开着"},{"name":"早做完","completeTime":"2024-04-01T10:00:00.000"},
                {"name":"今天做完","completeTime":"2024-05-01T10:00:00.000"}])",
            token);
        // With the day given, open tasks and those completed on that day are listed. The one
        // completed on 1 April is left out.
        const QJsonObject full = m_api->get(u"/sync/changes?since=0&TodayStr=20240501"_s, token).object();
        QStringList names;
        for (const QJsonValue &item : full.value(u"items"_s).toArray())
            names.append(item.toObject().value(u"name"_s).toString());
        QCOMPARE(names, (QStringList { u"开着"_s, u"今天做完"_s }));
        // Without the day, the completed tasks are listed whatever their date.
        QCOMPARE(changes(token, 0).value(u"items"_s).toArray().size(), 3);
    }

    // Another account's changes never show: not in the answer, not as an event.
    void anAccountSeesOnlyItsOwnChanges()
    {
        const QString mine = newUser();
        const QString theirs = newUser();
        // Opened before the other account writes, so an event that leaked would be the next one
        // read from this stream.
        EventStreamClient stream(m_server.host(), m_server.port());
        QCOMPARE(stream.open(mine), 200);
        // The first event carries the account's current number. It is read here so that the next
        // one read belongs to a later change.
        QCOMPARE(stream.nextSeq(2000), 0);

        const ApiReply created = m_api->post(u"/FocusItem/list"_s, toJson(QJsonArray { task(u"别人的"_s) }), theirs);
        const qint64 theirTask = idsOf(created.array()).first();
        m_api->post(u"/Reward/points"_s, "5", theirs);
        m_api->post(u"/Reward/pool"_s, R"({"rewards":["别人的奖励"]})", theirs);
        m_api->del(u"/FocusItem/%1"_s.arg(theirTask), theirs);
        // Their task cannot be changed through my token either.
        QCOMPARE(m_api->put(u"/FocusItem/%1"_s.arg(theirTask), toJson(task(u"抢"_s)), mine).status, 404);

        // Asking from 0 gives the whole account, so anything of the other account would have to
        // show here.
        const QJsonObject answer = changes(mine, 0);
        QCOMPARE(answer.value(u"seq"_s).toInteger(), 0);
        QVERIFY(answer.value(u"items"_s).toArray().isEmpty());
        QVERIFY(answer.value(u"rewardPools"_s).toArray().isEmpty());
        QCOMPARE(answer.value(u"user"_s).toObject().value(u"points"_s).toInteger(), 0);
        m_api->post(u"/Reward/points"_s, "1", mine);
        QCOMPARE(stream.nextSeq(2000), 1); // nothing came before my own change
        // Shows that the deletion did happen and is recorded for its owner, so the empty list
        // below means something.
        QVERIFY(changes(theirs, 1).value(u"deletedItemIds"_s).toArray().contains(theirTask));
        QVERIFY(changes(mine, 0).value(u"deletedItemIds"_s).toArray().isEmpty());
    }

    void aStreamFollowsTheCommits()
    {
        const QString token = newUser();
        EventStreamClient stream(m_server.host(), m_server.port());
        QCOMPARE(stream.open(token), 200);
        // Header names may come in either case, so the head is lowered before it is searched.
        const QByteArray head = stream.head().toLower();
        QVERIFY(head.contains("content-type: text/event-stream\r\n"));
        QVERIFY(head.contains("cache-control: no-cache\r\n"));
        // Asks a reverse proxy in front of the server not to hold events back in a buffer.
        QVERIFY(head.contains("x-accel-buffering: no\r\n"));
        // A stream has no known end, so it must not announce a length.
        QVERIFY(!head.contains("content-length"));
        QCOMPARE(stream.nextSeq(1000), 0);
        // Each event is read before the next write, so every commit has to send its own number in
        // time.
        for (qint64 expected = 1; expected <= 3; ++expected) {
            m_api->post(u"/Reward/points"_s, "1", token);
            QCOMPARE(stream.nextSeq(1000), expected);
        }
        // Nothing is written during this wait, so the stream must speak on its own.
        QVERIFY(stream.nextKeepAlive(3 * kKeepAliveMs));
        // A new stream starts where the account stands.
        EventStreamClient later(m_server.host(), m_server.port());
        QCOMPARE(later.open(token), 200);
        QCOMPARE(later.nextSeq(1000), 3);
    }

    void anAccountHoldsTenStreamsAtMost()
    {
        const QString token = newUser();
        std::vector<std::unique_ptr<EventStreamClient>> streams;
        // One more than the limit. Reading the first event of each stream before opening the next
        // makes sure they are in place in this order.
        for (int i = 0; i < 11; ++i) {
            streams.push_back(std::make_unique<EventStreamClient>(m_server.host(), m_server.port()));
            QCOMPARE(streams.back()->open(token), 200);
            QCOMPARE(streams.back()->nextSeq(2000), 0);
        }
        // The eleventh stream is accepted, and the oldest is closed to make room for it.
        QVERIFY(streams.front()->waitForClosed(2000));
        m_api->post(u"/Reward/points"_s, "1", token);
        // Starts at 1 because the first stream is gone. The ten others must all still receive the
        // change.
        for (size_t i = 1; i < streams.size(); ++i)
            QCOMPARE(streams[i]->nextSeq(2000), 1);
    }

    void aSignedOutTokenEndsItsStream()
    {
        const QString token = newUser();
        // The name newUser just used. No other sign-up may come between the two lines.
        const QString name = u"同步"_s + QString::number(m_users);
        // A second sign-in to the same account gives it a second token, so one can be signed out
        // while the other stays valid.
        const ApiReply other = m_api->send("POST", u"/login"_s,
            toJson(QJsonObject { { u"Username"_s, name }, { u"Password"_s, u"secret-pw"_s } }), {}, false);
        const QString otherToken = other.object().value(u"token"_s).toString();
        QVERIFY(!otherToken.isEmpty());
        EventStreamClient leaving(m_server.host(), m_server.port());
        EventStreamClient staying(m_server.host(), m_server.port());
        QCOMPARE(leaving.open(token), 200);
        QCOMPARE(staying.open(otherToken), 200);
        QCOMPARE(staying.nextSeq(1000), 0);
        QCOMPARE(m_api->post(u"/logout"_s, {}, token).status, 204);
        QVERIFY(leaving.waitForClosed(4 * kKeepAliveMs));
        // This wait is meant to run out: for two more intervals the other token's stream must stay
        // open.
        QVERIFY(!staying.waitForClosed(2 * kKeepAliveMs));
        m_api->post(u"/Reward/points"_s, "1", otherToken);
        // The number is 1, so signing out did not count as a change of the account.
        QCOMPARE(staying.nextSeq(1000), 1);
    }

    // Signing out through the server that holds the stream ends it at once, not at the next check.
    void signingOutHereEndsTheStreamAtOnce()
    {
        ServerProcess server; // the usual 25 s between token checks
        QVERIFY2(server.start(), qPrintable(server.error()));
        ApiClient api(server.host(), server.port());
        const QString token = api.signUp(u"离开"_s);
        EventStreamClient stream(server.host(), server.port());
        QCOMPARE(stream.open(token), 200);
        QCOMPARE(stream.nextSeq(1000), 0);
        QCOMPARE(api.post(u"/logout"_s, {}, token).status, 204);
        // One second is far below the interval between checks, so only the sign-out itself can
        // have closed the stream.
        QVERIFY(stream.waitForClosed(1000));
    }

    // Streams count toward the connection cap, and one the client closes gives its place back.
    void aClosedStreamFreesItsConnection()
    {
        ServerProcess server;
        QVERIFY2(server.start({ u"--max-connections"_s, u"3"_s }), qPrintable(server.error()));
        // Declared outside the block, so that the client which signs up is destroyed, with any
        // connection it holds, before the streams take all three places.
        QString token;
        {
            ApiClient api(server.host(), server.port());
            token = api.signUp(u"满"_s);
        }
        std::vector<std::unique_ptr<EventStreamClient>> streams;
        for (int i = 0; i < 3; ++i) {
            streams.push_back(std::make_unique<EventStreamClient>(server.host(), server.port()));
            QCOMPARE(streams.back()->open(token), 200);
        }
        ApiClient api(server.host(), server.port());
        // All places are taken by streams, so even an ordinary request with a valid token is
        // turned away.
        QCOMPARE(api.get(u"/sync/changes?since=0"_s, token).status, 503);
        streams.front()->close();
        const QDeadlineTimer deadline(3000);
        int status = 0;
        // The server may notice the closed stream a little later, so the request is repeated for
        // up to 3 seconds. Each try uses a new client and does not depend on a connection that was
        // refused.
        while (!deadline.hasExpired()
            && (status = ApiClient(server.host(), server.port()).get(u"/sync/changes?since=0"_s, token).status) != 200)
            QThread::msleep(50);
        QCOMPARE(status, 200);
    }
};

// Runs without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(TestServerSync)
#include "test_server_sync.moc"
