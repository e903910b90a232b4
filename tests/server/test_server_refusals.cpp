// What the server refuses, and that a refusal changes nothing; two accounts stay apart.
#include "api_client.h"
#include "server_process.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra::test;

namespace {

// Starts one server for the whole class, seeds two accounts through its HTTP API and sends it
// requests that must be refused. initTestCase() has to succeed first, because it fills the client
// and the ids that the other slots share. The tables write those ids as placeholders, which
// expand() turns into numbers just before a request goes out. For bad requests, snapshots of both
// accounts are compared before and after. The last slot completes alice's task, so it has to stay
// behind the refusal tests and relies on them having left the seeded records as they were.
struct Account
{
    // Sent as the bearer token; seed() needs it for each request after the sign-up.
    QString token;
    // The three ids stay 0 when a reply holds no id, which is why initTestCase() tests for values
    // above 0.
    qint64 task = 0;
    qint64 tmpl = 0;
    qint64 item = 0;
};

// How a request presents itself. The first two differ only in whether an Authorization header is
// sent at all, since both go without a token.
enum class Caller { noHeader, emptyBearer, unknownToken, owner };

struct Route
{
    QByteArray method;
    QString path;
    QByteArray body;
};

// Every route that needs a signed-in user, with a body it would accept.
const QList<Route> &signedInRoutes()
{
    // Built once, so the returned reference stays valid for the whole run. The bodies are
    // acceptable and the placeholders name alice's own records, so a 401 can only come from the
    // missing sign-in and not from a 400 or 404 cause.
    static const QList<Route> routes = {
        { "POST", u"/Login/updateuserdescription"_s, R"("x")" },
        { "GET", u"/FocusItem/getmydataV2?TodayStr=20240501"_s, {} },
        { "GET", u"/FocusItem"_s, {} },
        { "POST", u"/FocusItem/list"_s, "[]" },
        { "PUT", u"/FocusItem/{mine.task}"_s, "{}" },
        { "DELETE", u"/FocusItem/{mine.task}"_s, {} },
        { "PUT", u"/FocusItem/updateindex"_s, "{}" },
        { "POST", u"/FocusItem/setfocus"_s, "-1" },
        { "POST", u"/Reward/points"_s, "1" },
        { "POST", u"/Reward/points/deduct"_s, "0" },
        { "POST", u"/Reward"_s, R"({"name":"a","level":0})" },
        { "DELETE", u"/Reward/{mine.item}"_s, {} },
        { "POST", u"/Reward/pool"_s, R"({"rewards":[]})" },
        { "POST", u"/api/Tip"_s, "[]" },
        { "GET", u"/api/Template"_s, {} },
        { "POST", u"/api/Template"_s, R"({"name":"t"})" },
        { "PUT", u"/api/Template/{mine.template}"_s, R"({"name":"t"})" },
        { "DELETE", u"/api/Template/{mine.template}"_s, {} },
        { "PUT", u"/api/Template/reorder"_s, "[]" },
    };
    return routes;
}

// Wraps the one task in an array because /FocusItem/list takes a list. The name is decoded as
// UTF-8 since the seeded names contain Chinese text.
QByteArray task(const char *name)
{
    return toJson(
        QJsonArray { QJsonObject { { u"name"_s, QString::fromUtf8(name) }, { u"status"_s, 0 }, { u"index"_s, 1 } } });
}

} // namespace

// Makes the enum known to Qt's meta-type system, through which the "caller" column is stored and
// fetched. The macro has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Caller)

class TestServerRefusals : public QObject
{
    Q_OBJECT

    ServerProcess m_server;
    // Created late, because host and port are known only once the server runs.
    std::unique_ptr<ApiClient> m_api;
    // The tests act as alice: {mine.…} placeholders stand for her ids and {other.…} for bob's.
    Account m_alice;
    Account m_bob;

    // Gives an account one record of each kind, so that a leak or an unwanted change has something
    // to show up in. Replies are not checked here; a missing id becomes 0 and is caught by the
    // caller.
    Account seed(const QString &name, const char *taskName)
    {
        Account a;
        a.token = m_api->signUp(name);
        // The reply to a posted list is itself a list, so the new id is read from its first
        // element, unlike the single objects that come back for the template and the reward.
        a.task = m_api->post(u"/FocusItem/list"_s, task(taskName), a.token)
                     .array()
                     .first()
                     .toObject()
                     .value(u"id"_s)
                     .toInteger();
        a.tmpl = m_api->post(u"/api/Template"_s, R"({"name":"模板","index":1})", a.token)
                     .object()
                     .value(u"id"_s)
                     .toInteger();
        a.item = m_api->post(u"/Reward"_s, R"({"name":"奖励","level":0})", a.token).object().value(u"id"_s).toInteger();
        // This balance is what the "deduction over the balance" row counts on: 301 is one point
        // more than the account has. Change both together.
        m_api->post(u"/Reward/points"_s, "300", a.token);
        m_api->post(u"/Reward/pool"_s, R"({"rewards":["池"]})", a.token);
        m_api->post(u"/api/Tip"_s, R"([{"content":"提示"}])", a.token);
        // The body is the bare id as a JSON number. twoUsersNeverSeeEachOthersRecords() later
        // expects it back as focusItemId.
        m_api->post(u"/FocusItem/setfocus"_s, QByteArray::number(a.task), a.token);
        return a;
    }

    // Works on its own copy of the text and returns it unchanged when it holds no placeholder. If
    // alice's task has id 1, "/FocusItem/{mine.task}" becomes "/FocusItem/1". The order of the
    // replacements does not matter, because the inserted digits can never form another
    // placeholder.
    QString expand(QString text) const
    {
        return text.replace(u"{mine.task}"_s, QString::number(m_alice.task))
            .replace(u"{mine.template}"_s, QString::number(m_alice.tmpl))
            .replace(u"{mine.item}"_s, QString::number(m_alice.item))
            .replace(u"{other.task}"_s, QString::number(m_bob.task))
            .replace(u"{other.template}"_s, QString::number(m_bob.tmpl))
            .replace(u"{other.item}"_s, QString::number(m_bob.item));
    }

    // The day is fixed so that two snapshots of one account can be compared whatever the date of
    // the run. The "time" value still differs between calls and has to be removed before
    // comparing.
    QJsonObject snapshot(const Account &a)
    {
        return m_api->get(u"/FocusItem/getmydataV2?TodayStr=20240501"_s, a.token).object();
    }

private Q_SLOTS:
    // Qt Test calls this before the other slots and runs none of them if a check here fails, so
    // they may use m_api and both accounts without testing them.
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        m_api = std::make_unique<ApiClient>(m_server.host(), m_server.port());
        m_alice = seed(u"alice"_s, "alice 的任务");
        m_bob = seed(u"bob"_s, "bob 的任务");
        // With a missing id the rows on foreign records would ask for id 0 and get their 404 for
        // the wrong reason.
        QVERIFY(m_alice.task > 0 && m_bob.task > 0 && m_bob.tmpl > 0 && m_bob.item > 0);
    }

    // Makes three rows of each route, 57 for the 19 routes. A route added to signedInRoutes() is
    // covered without further work here.
    void refusesWithoutAValidToken_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Caller>("caller");
        for (const Route &route : signedInRoutes()) {
            const QByteArray name = route.method + ' ' + route.path.toUtf8();
            // The label keeps the unexpanded path, so row names do not depend on the ids of a run
            // and can be selected on the command line.
            QTest::newRow(QByteArray(name + " / no header").constData())
                << route.method << route.path << route.body << Caller::noHeader;
            QTest::newRow(QByteArray(name + " / Bearer and nothing").constData())
                << route.method << route.path << route.body << Caller::emptyBearer;
            QTest::newRow(QByteArray(name + " / unknown token").constData())
                << route.method << route.path << route.body << Caller::unknownToken;
        }
    }
    void refusesWithoutAValidToken()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(Caller, caller);
        // The no-header and empty-bearer cases both end up with an empty token here; the last
        // argument of send() is what tells them apart.
        const QString token
            = caller == Caller::unknownToken ? u"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"_s : QString();
        // Only the path is expanded, as no body in signedInRoutes() contains a placeholder. A body
        // with one would be sent with its braces.
        const ApiReply reply = m_api->send(method, expand(path), body, token, caller != Caller::noHeader);
        QCOMPARE(reply.status, 401);
    }

    // Each row is sent as alice by refusesBadRequests(), so the table needs no token column.
    // Placeholders may stand in paths and bodies alike.
    void refusesBadRequests_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");

        // Another user's records are as unknown as ids that never existed.
        QTest::newRow("update a foreign task")
            << QByteArray("PUT") << u"/FocusItem/{other.task}"_s << QByteArray(R"({"name":"taken over"})") << 404;
        QTest::newRow("delete a foreign task")
            << QByteArray("DELETE") << u"/FocusItem/{other.task}"_s << QByteArray() << 404;
        QTest::newRow("update an unknown task")
            << QByteArray("PUT") << u"/FocusItem/999999"_s << QByteArray(R"({"name":"x"})") << 404;
        // Mixes an own id with a foreign one. Alice's task was seeded with index 1, so a server
        // that applied the 5 before noticing bob's id would be caught by the snapshot comparison:
        // the list is taken whole or not at all.
        QTest::newRow("index of a foreign task") << QByteArray("PUT") << u"/FocusItem/updateindex"_s
                                                 << QByteArray(R"({"{mine.task}":5,"{other.task}":6})") << 404;
        QTest::newRow("focus on a foreign task")
            << QByteArray("POST") << u"/FocusItem/setfocus"_s << QByteArray("{other.task}") << 404;
        QTest::newRow("delete a foreign reward")
            << QByteArray("DELETE") << u"/Reward/{other.item}"_s << QByteArray() << 404;
        QTest::newRow("update a foreign template")
            << QByteArray("PUT") << u"/api/Template/{other.template}"_s << QByteArray(R"({"name":"x"})") << 404;
        QTest::newRow("delete a foreign template")
            << QByteArray("DELETE") << u"/api/Template/{other.template}"_s << QByteArray() << 404;
        // The same rule for templates, this time with the foreign id in front.
        QTest::newRow("reorder with a foreign template") << QByteArray("PUT") << u"/api/Template/reorder"_s
                                                         << QByteArray("[{other.template},{mine.template}]") << 404;
        QTest::newRow("id that is not a number") << QByteArray("DELETE") << u"/FocusItem/abc"_s << QByteArray() << 404;
        // Twenty digits do not fit a signed 64-bit id, whose largest value is 9223372036854775807.
        // The number must count as unknown and not wrap round to some existing record.
        QTest::newRow("id too large") << QByteArray("DELETE") << u"/FocusItem/99999999999999999999"_s << QByteArray()
                                      << 404;
        // Differs from /api/Tip in the case of one letter, which is enough to make the path
        // unknown.
        QTest::newRow("unknown path") << QByteArray("GET") << u"/api/tip"_s << QByteArray() << 404;

        // Malformed JSON.
        QTest::newRow("cut task list") << QByteArray("POST") << u"/FocusItem/list"_s << QByteArray("[{\"name\":")
                                       << 400;
        // An empty body is not taken for an empty list; "[]" would be accepted.
        QTest::newRow("empty body") << QByteArray("POST") << u"/FocusItem/list"_s << QByteArray() << 400;
        // Reading stops being valid after the first value. Taking just the 1 would add a point,
        // which the snapshot would show.
        QTest::newRow("two values") << QByteArray("POST") << u"/Reward/points"_s << QByteArray("1,2") << 400;
        QTest::newRow("text for a description without quotes")
            << QByteArray("POST") << u"/Login/updateuserdescription"_s << QByteArray("hello") << 400;
        // The bytes ff and fe occur nowhere in valid UTF-8, so the body is broken although its
        // JSON punctuation is complete.
        QTest::newRow("invalid UTF-8") << QByteArray("POST") << u"/api/Tip"_s
                                       << QByteArray("[{\"content\":\"\xff\xfe\"}]") << 400;

        // Wrong types and forms.
        QTest::newRow("object instead of a task list")
            << QByteArray("POST") << u"/FocusItem/list"_s << QByteArray(R"({"name":"a"})") << 400;
        QTest::newRow("level as text") << QByteArray("POST") << u"/FocusItem/list"_s
                                       << QByteArray(R"([{"name":"a","level":"high"}])") << 400;
        // The fraction has to be refused and not cut to 1 or rounded to 2.
        QTest::newRow("index with a fraction")
            << QByteArray("PUT") << u"/FocusItem/{mine.task}"_s << QByteArray(R"({"name":"a","index":1.5})") << 400;
        QTest::newRow("step without isComplete") << QByteArray("PUT") << u"/FocusItem/{mine.task}"_s
                                                 << QByteArray(R"({"subtasks":[{"content":"a"}]})") << 400;
        QTest::newRow("unreadable date") << QByteArray("PUT") << u"/FocusItem/{mine.task}"_s
                                         << QByteArray(R"({"completeTime":"yesterday"})") << 400;
        // The path names alice's task and the body bob's. With ids 1 and 2, {"id":2} goes to
        // /FocusItem/1; neither record may change.
        QTest::newRow("body id differs from the path")
            << QByteArray("PUT") << u"/FocusItem/{mine.task}"_s << QByteArray(R"({"id":{other.task}})") << 400;
        QTest::newRow("index key not an id")
            << QByteArray("PUT") << u"/FocusItem/updateindex"_s << QByteArray(R"({"first":1})") << 400;
        // Here the key is a proper id, as JSON keys have to be text, and only the quoted value is
        // wrong.
        QTest::newRow("index value as text")
            << QByteArray("PUT") << u"/FocusItem/updateindex"_s << QByteArray(R"({"{mine.task}":"1"})") << 400;
        QTest::newRow("focus as text") << QByteArray("POST") << u"/FocusItem/setfocus"_s << QByteArray(R"("1")") << 400;
        QTest::newRow("points as text") << QByteArray("POST") << u"/Reward/points"_s << QByteArray(R"("10")") << 400;
        QTest::newRow("points with a fraction")
            << QByteArray("POST") << u"/Reward/points"_s << QByteArray("1.5") << 400;
        // An accepted negative addition would be a deduction that skips the balance check; the
        // next row covers the reverse, a negative deduction that would add points.
        QTest::newRow("negative points") << QByteArray("POST") << u"/Reward/points"_s << QByteArray("-100") << 400;
        QTest::newRow("negative deduction")
            << QByteArray("POST") << u"/Reward/points/deduct"_s << QByteArray("-100") << 400;
        // One more than the 300 points from seed(). The row holds only while no row before it has
        // changed the balance.
        QTest::newRow("deduction over the balance")
            << QByteArray("POST") << u"/Reward/points/deduct"_s << QByteArray("301") << 400;
        QTest::newRow("reward without a name")
            << QByteArray("POST") << u"/Reward"_s << QByteArray(R"({"level":0})") << 400;
        QTest::newRow("pool rewards not a list")
            << QByteArray("POST") << u"/Reward/pool"_s << QByteArray(R"({"rewards":"奶茶"})") << 400;
        QTest::newRow("pool reward not text")
            << QByteArray("POST") << u"/Reward/pool"_s << QByteArray(R"({"rewards":[1]})") << 400;
        QTest::newRow("tip not an object") << QByteArray("POST") << u"/api/Tip"_s << QByteArray(R"(["tip"])") << 400;
        QTest::newRow("template step not text")
            << QByteArray("POST") << u"/api/Template"_s << QByteArray(R"({"subtasks":[1]})") << 400;
        // After expansion the body is a list like ["1"], where [1] would be accepted: ids have to
        // be numbers.
        QTest::newRow("reorder ids as text")
            << QByteArray("PUT") << u"/api/Template/reorder"_s << QByteArray(R"(["{mine.template}"])") << 400;
        // Both ids are alice's own, so the repetition is the only thing wrong, and the answer is
        // 400 where a foreign id gets 404.
        QTest::newRow("reorder with a repeated id") << QByteArray("PUT") << u"/api/Template/reorder"_s
                                                    << QByteArray("[{mine.template},{mine.template}]") << 400;
        // PostgreSQL's text holds no U+0000, so neither engine takes one where a text has a column.
        QTest::newRow("description with U+0000")
            << QByteArray("POST") << u"/Login/updateuserdescription"_s << QByteArray(R"("a\u0000b")") << 400;
        QTest::newRow("reward name with U+0000")
            << QByteArray("POST") << u"/Reward"_s << QByteArray(R"({"name":"a\u0000b","level":0})") << 400;
        QTest::newRow("description as a number")
            << QByteArray("POST") << u"/Login/updateuserdescription"_s << QByteArray("5") << 400;
        QTest::newRow("snapshot without a day")
            << QByteArray("GET") << u"/FocusItem/getmydataV2"_s << QByteArray() << 400;
        // Read like 20240501, this is day 32 of month 13: eight digits alone do not make a date.
        QTest::newRow("snapshot with a bad day")
            << QByteArray("GET") << u"/FocusItem/getmydataV2?TodayStr=20241332"_s << QByteArray() << 400;

        // Too large.
        QTest::newRow("body over 1 MiB") << QByteArray("POST") << u"/api/Tip"_s
                                         << QByteArray("[{\"content\":\"" + QByteArray((1 << 20) + 1, 'a') + "\"}]")
                                         << 413;
    }
    // Checks the status and then both accounts after each row, so an unwanted change is reported
    // under the row that caused it and does not blur later ones.
    void refusesBadRequests()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const QJsonObject before = snapshot(m_alice);
        const QJsonObject otherBefore = snapshot(m_bob);
        // Placeholders are ASCII; the rest of the body goes out byte for byte.
        const bool hasPlaceholder = body.contains("{mine.") || body.contains("{other.");
        // Decoding replaces bytes that are not UTF-8. Were the "invalid UTF-8" row sent through
        // here, it would arrive as valid text and no longer test anything.
        const QByteArray sent = hasPlaceholder ? expand(QString::fromUtf8(body)).toUtf8() : body;
        const ApiReply reply = m_api->send(method, expand(path), sent, m_alice.token);
        QCOMPARE(reply.status, status);
        // A refusal changes nothing, for either user (only the snapshot's own time moves).
        QJsonObject after = snapshot(m_alice);
        QJsonObject otherAfter = snapshot(m_bob);
        // Goes through pointers so that the snapshots themselves lose the field; a list of the
        // objects would hold copies.
        for (QJsonObject *s : { &after, &otherAfter })
            s->remove(u"time"_s);
        QJsonObject expected = before;
        QJsonObject otherExpected = otherBefore;
        expected.remove(u"time"_s);
        otherExpected.remove(u"time"_s);
        QCOMPARE(after, expected);
        QCOMPARE(otherAfter, otherExpected);
    }

    // Most rows alter one detail of the pair alice and secret-pw. A 401 stands for well-formed
    // credentials that do not match, a 400 for a body that cannot be credentials, and 409 for a
    // name already registered.
    void refusesBadCredentials_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("wrong password") << u"/login"_s << QByteArray(R"({"Username":"alice","Password":"nope"})")
                                        << 401;
        // Gives the same status as a wrong password, so the status does not reveal whether a name
        // is registered.
        QTest::newRow("unknown user") << u"/login"_s << QByteArray(R"({"Username":"carol","Password":"secret-pw"})")
                                      << 401;
        QTest::newRow("name differs in case")
            << u"/login"_s << QByteArray(R"({"Username":"Alice","Password":"secret-pw"})") << 401;
        QTest::newRow("password with a blank added")
            << u"/login"_s << QByteArray(R"({"Username":"alice","Password":"secret-pw "})") << 401;
        QTest::newRow("sign-in without password") << u"/login"_s << QByteArray(R"({"Username":"alice"})") << 400;
        QTest::newRow("sign-in with a number")
            << u"/login"_s << QByteArray(R"({"Username":"alice","Password":1})") << 400;
        QTest::newRow("name taken") << u"/Login/register"_s << QByteArray(R"({"Username":"alice","Password":"x"})")
                                    << 409;
        QTest::newRow("empty name") << u"/Login/register"_s << QByteArray(R"({"Username":"","Password":"x"})") << 400;
        QTest::newRow("empty password") << u"/Login/register"_s << QByteArray(R"({"Username":"dave","Password":""})")
                                        << 400;
        QTest::newRow("name with U+0000")
            << u"/Login/register"_s << QByteArray(R"({"Username":"a\u0000b","Password":"x"})") << 400;
        // If the name were cut at U+0000 it would read "alice" and the sign-in would succeed.
        QTest::newRow("sign-in name with U+0000")
            << u"/login"_s << QByteArray(R"({"Username":"alice\u0000","Password":"secret-pw"})") << 400;
        QTest::newRow("registration not an object") << u"/Login/register"_s << QByteArray(R"(["dave","pw"])") << 400;
    }
    void refusesBadCredentials()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QCOMPARE(m_api->send("POST", path, body, {}, false).status, status);
    }

    void twoUsersNeverSeeEachOthersRecords()
    {
        // Alice completes a task so the history has something in it too.
        QCOMPARE(m_api
                     ->put(u"/FocusItem/"_s + QString::number(m_alice.task),
                         R"({"name":"alice 的任务","completeTime":"2024-05-01T10:00:00.000"})", m_alice.token)
                     .status,
            204);
        // Runs the same checks in both directions. Pointers keep the pairs from copying the
        // accounts.
        for (const auto &[me, other] : { std::pair { &m_alice, &m_bob }, std::pair { &m_bob, &m_alice } }) {
            const QJsonObject snap = snapshot(*me);
            const QByteArray text = toJson(snap);
            QVERIFY(!snap.value(u"user"_s).toObject().isEmpty());
            const qint64 myId = snap.value(u"user"_s).toObject().value(u"id"_s).toInteger();
            // Seeding made one record of each kind, so a second one would be foreign or left
            // behind by a refused request. Alice's completed task is still expected in "items",
            // since it was completed on the day the snapshot asks for.
            for (const QString &list : { u"items"_s, u"rewardItems"_s, u"rewardPools"_s }) {
                const QJsonArray records = snap.value(list).toArray();
                QCOMPARE(records.size(), 1);
                QCOMPARE(records.first().toObject().value(u"owner"_s).toInteger(), myId);
            }
            QCOMPARE(snap.value(u"todoTemplates"_s).toArray().first().toObject().value(u"id"_s).toInteger(), me->tmpl);
            QCOMPARE(snap.value(u"user"_s).toObject().value(u"focusItemId"_s).toInteger(), me->task);
            // Searches the whole reply for the other user's name. This works because seed() is
            // given names and task texts that contain "alice" or "bob"; keep that when changing
            // them.
            QVERIFY(!text.contains(other == &m_bob ? "bob" : "alice"));
            for (const ApiReply &list :
                { m_api->get(u"/FocusItem"_s, me->token), m_api->get(u"/api/Template"_s, me->token) }) {
                // Ids from either list are compared with both the other user's task id and
                // template id. This holds only while no task of one user shares its number with a
                // template of the other, which matters if seed() ever creates unequal numbers of
                // records.
                for (const QJsonValue &record : list.array())
                    QVERIFY(record.toObject().value(u"id"_s).toInteger() != other->task
                        && record.toObject().value(u"id"_s).toInteger() != other->tmpl);
            }
        }
        // This list holds the history: alice has the one task completed above, while bob's open
        // task does not appear, which gives 0.
        QCOMPARE(m_api->get(u"/FocusItem"_s, m_alice.token).array().size(), 1);
        QCOMPARE(m_api->get(u"/FocusItem"_s, m_bob.token).array().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestServerRefusals)
#include "test_server_refusals.moc"
