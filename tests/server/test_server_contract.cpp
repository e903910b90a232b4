// Every request the app makes, answered with its one success status and the form it reads.
#include "api_client.h"
#include "server_process.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using namespace quendra::test;

namespace {

// What seedUser() made for the current test: the session token and the ids that fill the {task},
// {template} and {item} placeholders. An id stays 0 when the answer held none, because toInteger()
// falls back to 0, and init() rejects that.
struct Seed
{
    QString token;
    qint64 task = 0;
    qint64 tmpl = 0;
    qint64 item = 0;
};

using Check = std::function<void(ApiClient &, const Seed &, const ApiReply &)>;

// The exact key set of a user record. Both sides are sorted before they are compared, so the order
// here is free, but a key too many in the answer fails just as a missing one does.
const QStringList kUserKeys = { u"id"_s, u"userDescription"_s, u"name"_s, u"createTime"_s, u"focusItemId"_s,
    u"lastFocusTime"_s, u"points"_s, u"tips"_s };
// Only the number of these keys, 12, is compared. The names are pinned in the "create tasks" row,
// where the answer has to equal newTask() once id, owner and createTime are taken out of both.
const QStringList kTodoKeys = { u"name"_s, u"id"_s, u"content"_s, u"level"_s, u"subtasks"_s, u"createTime"_s,
    u"completeTime"_s, u"owner"_s, u"status"_s, u"index"_s, u"color"_s, u"startTime"_s };

// Sorts in the same QStringList order as sorted(), so two key sets compare equal whatever order
// they were written in.
QStringList sortedKeys(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

// Takes its list by value, so sorting leaves the shared constants as they are.
QStringList sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

// A task with every field present. The id and owner are null for the server to fill in,
// completeTime is null so the task counts as open, and the steps nest two levels deep. The fixed
// createTime of 2024 lies far from the real clock, so isBackendTime() can tell a stamp the server
// set from this one echoed back.
QJsonObject newTask(const QString &name)
{
    return QJsonObject {
        { u"name"_s, name },
        { u"id"_s, QJsonValue::Null },
        { u"content"_s, u"笔记"_s },
        { u"level"_s, 2 },
        { u"subtasks"_s,
            QJsonArray {
                QJsonObject { { u"id"_s, QJsonValue::Null }, { u"content"_s, u"第一步"_s }, { u"isComplete"_s, false },
                    { u"subtasks"_s,
                        QJsonArray { QJsonObject { { u"id"_s, QJsonValue::Null }, { u"content"_s, u"更小的一步"_s },
                            { u"isComplete"_s, true }, { u"subtasks"_s, QJsonValue::Null } } } } } } },
        { u"createTime"_s, u"2024-05-01T09:00:00.000"_s },
        { u"completeTime"_s, QJsonValue::Null },
        { u"owner"_s, QJsonValue::Null },
        { u"status"_s, 0 },
        { u"index"_s, 3 },
        { u"color"_s, u"4294198070"_s },
        { u"startTime"_s, QJsonValue::Null },
    };
}

// Without an index the key is still sent, holding null. There is no id key, so a template read
// back has to lose its id before it can equal this object.
QJsonObject newTemplate(const QString &name, std::optional<int> index = std::nullopt)
{
    QJsonObject t { { u"name"_s, name }, { u"content"_s, u"模板笔记"_s },
        { u"subtasks"_s, QJsonArray { u"打开电脑"_s, u"写第一句"_s } }, { u"color"_s, u"4288585374"_s },
        { u"index"_s, index ? QJsonValue(*index) : QJsonValue(QJsonValue::Null) }, { u"level"_s, 1 } };
    return t;
}

// The day is written yyyyMMdd. Update and delete answer 204 with no body, so their checks read the
// stored state back through here. An answer other than 200 gives an empty object.
QJsonObject snapshotOf(ApiClient &api, const QString &token, const QString &day = u"20240501"_s)
{
    const ApiReply reply = api.get(u"/FocusItem/getmydataV2?TodayStr="_s + day, token);
    return reply.status == 200 ? reply.object() : QJsonObject();
}

// Searches the snapshot's items by id and returns an empty object when none matches, which is what
// the "delete task" row looks for.
QJsonObject taskIn(const QJsonObject &snapshot, qint64 id)
{
    const QJsonArray items = snapshot.value(u"items"_s).toArray();
    for (const QJsonValue &item : items) {
        if (item.toObject().value(u"id"_s).toInteger() == id)
            return item.toObject();
    }
    return {};
}

// Replaces only these exact tokens, so JSON braces around them survive: with task 12, {"{task}":7}
// becomes {"12":7}. The {user} placeholder is not known here; answersEveryRequest() fills it in.
QString replaced(QString text, const Seed &seed)
{
    return text.replace(u"{task}"_s, QString::number(seed.task))
        .replace(u"{template}"_s, QString::number(seed.tmpl))
        .replace(u"{item}"_s, QString::number(seed.item));
}

bool isBackendTime(const QJsonValue &value)
{
    // UTC fields without a zone designator, close to now.
    const QString text = value.toString();
    // 23 characters are a date and time down to milliseconds, as in 2024-05-01T09:00:00.123.
    // Further fraction digits are cut off before parsing.
    const QDateTime read = QDateTime::fromString(text.left(23), Qt::ISODateWithMs);
    // A null or missing field reads as an empty string, which does not parse, so it is refused
    // here as well.
    if (text.endsWith(u'Z') || !read.isValid())
        return false;
    // Text without a zone parses as local time. Putting the same date and time on UTC keeps the
    // machine's offset out of the comparison; at UTC+8 it would otherwise be off by 28800 seconds.
    const QDateTime asUtc(read.date(), read.time(), Qt::UTC);
    // The difference may go either way: 119 seconds pass and 120 do not.
    return qAbs(asUtc.secsTo(QDateTime::currentDateTimeUtc())) < 120;
}

} // namespace

// Lets QTest carry a Check in a data column and QFETCH take it out again. The macro specialises a
// Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Check)

class TestServerContract : public QObject
{
    Q_OBJECT

    ServerProcess m_server;
    // Built in initTestCase() once the server runs, from the host and port it reports, and then
    // shared by all the tests.
    std::unique_ptr<ApiClient> m_api;
    // Replaced by init() before each test function and each data row, so a check may change or
    // delete what it points to.
    Seed m_seed;
    // Counts up through the whole run and is not reset, which keeps the names distinct. Its
    // current value also gives the name of the user in m_seed.
    int m_users = 0;

    // Signs up first, because the other requests need the token. QVERIFY returns without a value
    // and so cannot be used in a function that returns a Seed; a failed step leaves an empty token
    // or a zero id, and init() turns that into a failure.
    Seed seedUser()
    {
        Seed seed;
        seed.token = m_api->signUp(u"user"_s + QString::number(++m_users));
        const ApiReply task
            = m_api->post(u"/FocusItem/list"_s, toJson(QJsonArray { newTask(u"🙂 写报告"_s) }), seed.token);
        seed.task = task.array().first().toObject().value(u"id"_s).toInteger();
        // Index 5 is relied on elsewhere: a template added without an index has to get 6, and
        // those with indices 1 to 3 have to sort before this one.
        seed.tmpl = m_api->post(u"/api/Template"_s, toJson(newTemplate(u"晨跑"_s, 5)), seed.token)
                        .object()
                        .value(u"id"_s)
                        .toInteger();
        seed.item
            = m_api->post(u"/Reward"_s, R"({"name":"奶茶","level":0})", seed.token).object().value(u"id"_s).toInteger();
        // The balance the points rows start from: 500 + 25 = 525, 500 - 100 = 400 and 500 - 500 =
        // 0.
        m_api->post(u"/Reward/points"_s, "500", seed.token);
        return seed;
    }

private Q_SLOTS:
    // Runs once, and a failure here keeps the tests from running at all. The client comes second
    // because it needs the address of a started server.
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        m_api = std::make_unique<ApiClient>(m_server.host(), m_server.port());
    }

    // QTest calls this before every test function and every data row. Each one therefore starts
    // with a new user who has one open task, one template, one reward item and 500 points.
    void init()
    {
        m_seed = seedUser();
        QVERIFY(!m_seed.token.isEmpty());
        QVERIFY(m_seed.task > 0 && m_seed.tmpl > 0 && m_seed.item > 0);
    }

    // Each row gives the request, its success status and a check of the answer. The checks run
    // after this function has returned, so a lambda must capture by value, as bare() does with n,
    // and take the client and the seed as arguments.
    void answersEveryRequest_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<Check>("check");

        const Check emptyBody = [](ApiClient &, const Seed &, const ApiReply &r) { QVERIFY(r.body.isEmpty()); };
        // Compares the raw bytes, so a quoted number or one wrapped in an object fails even if its
        // value is right.
        const auto bare = [](qint64 n) {
            return Check([n](ApiClient &, const Seed &, const ApiReply &r) {
                QCOMPARE(r.body, QByteArray::number(n)); // a bare integer, nothing around it
            });
        };

        // {user} becomes the name that init() has just signed up, so this is a second session for
        // an existing account, and its token can be compared with the first one.
        QTest::newRow("sign-in") << QByteArray("POST") << u"/login"_s
                                 << u"{\"Username\":\"{user}\",\"Password\":\"secret-pw\"}"_s << 200
                                 << Check([](ApiClient &, const Seed &s, const ApiReply &r) {
                                        const QString token = r.object().value(u"token"_s).toString();
                                        // 256 bits at 6 bits a character take 42.67 characters, so
                                        // 43 without padding; a trailing = would make it 44.
                                        QCOMPARE(token.size(), 43); // 256 bits, base64url
                                        QVERIFY(token != s.token); // fresh every time
                                    });
        // The name lies outside the userN series that seedUser() counts up, so it cannot collide
        // with a seeded user.
        QTest::newRow("registration")
            << QByteArray("POST") << u"/Login/register"_s << u"{\"Username\":\"新用户\",\"Password\":\" 带空格 \"}"_s
            << 200 << Check([](ApiClient &api, const Seed &, const ApiReply &r) {
                   QVERIFY(r.json().isObject());
                   // Searches the raw text rather than one key, so the word is found at any depth
                   // of the answer.
                   QVERIFY(!r.body.contains("password"));
                   // Untrimmed texts are the credentials.
                   QCOMPARE(api.send("POST", u"/login"_s,
                                   u"{\"Username\":\"新用户\",\"Password\":\" 带空格 \"}"_s.toUtf8(), {}, false)
                                .status,
                       200);
               });
        // The body is a bare JSON string, not an object. The doubled backslash in the source sends
        // the JSON escape \n, which has to come back as a real line break.
        QTest::newRow("description") << QByteArray("POST") << u"/Login/updateuserdescription"_s
                                     << u"\"喜欢跑步\\n也喜欢读书\""_s << 200
                                     << Check([](ApiClient &, const Seed &, const ApiReply &r) {
                                            const QJsonObject user = r.object();
                                            QCOMPARE(sortedKeys(user), sorted(kUserKeys));
                                            QCOMPARE(
                                                user.value(u"userDescription"_s).toString(), u"喜欢跑步\n也喜欢读书"_s);
                                            // The seeded balance shows that the answer is the
                                            // whole user record and not just the field that
                                            // changed.
                                            QCOMPARE(user.value(u"points"_s).toInteger(), 500);
                                        });
        QTest::newRow("snapshot") << QByteArray("GET") << u"/FocusItem/getmydataV2?TodayStr=20240501"_s << QString()
                                  << 200 << Check([](ApiClient &, const Seed &s, const ApiReply &r) {
                                         const QJsonObject snap = r.object();
                                         QCOMPARE(snap.keys().size(), 6);
                                         QCOMPARE(sortedKeys(snap.value(u"user"_s).toObject()), sorted(kUserKeys));
                                         QCOMPARE(
                                             taskIn(snap, s.task).value(u"name"_s).toString(), u"🙂 写报告"_s);
                                         QCOMPARE(snap.value(u"todoTemplates"_s).toArray().size(), 1);
                                         QCOMPARE(snap.value(u"rewardItems"_s).toArray().size(), 1);
                                         QCOMPARE(snap.value(u"rewardPools"_s).toArray().size(), 0);
                                         QVERIFY(isBackendTime(snap.value(u"time"_s)));
                                     });
        QTest::newRow("history") << QByteArray("GET") << u"/FocusItem"_s << QString() << 200
                                 << Check([](ApiClient &, const Seed &, const ApiReply &r) {
                                        // An answer that is no array would also read as zero
                                        // entries, so the type is checked before the size.
                                        QVERIFY(r.json().isArray());
                                        QCOMPARE(r.array().size(), 0); // nothing completed yet
                                    });
        // Two tasks in one request show that the answer keeps the order in which they were sent.
        QTest::newRow("create tasks") << QByteArray("POST") << u"/FocusItem/list"_s
                                      << QString::fromUtf8(toJson(QJsonArray { newTask(u"甲"_s), newTask(u"乙"_s) }))
                                      << 200 << Check([](ApiClient &, const Seed &s, const ApiReply &r) {
                                             const QJsonArray created = r.array();
                                             QCOMPARE(created.size(), 2);
                                             QCOMPARE(created.at(0).toObject().value(u"name"_s).toString(), u"甲"_s);
                                             QCOMPARE(created.at(1).toObject().value(u"name"_s).toString(), u"乙"_s);
                                             for (const QJsonValue &value : created) {
                                                 QJsonObject todo = value.toObject();
                                                 QCOMPARE(todo.keys().size(), kTodoKeys.size());
                                                 // New ids have to be higher than those given out
                                                 // before, here the id of the seeded task.
                                                 QVERIFY(todo.value(u"id"_s).toInteger() > s.task);
                                                 QVERIFY(todo.value(u"owner"_s).toInteger() > 0);
                                                 // Created on the backend's clock; every other field
                                                 // is the client's.
                                                 QVERIFY(isBackendTime(todo.value(u"createTime"_s)));
                                                 QJsonObject sent = newTask(todo.value(u"name"_s).toString());
                                                 for (const QString &key : { u"id"_s, u"owner"_s, u"createTime"_s }) {
                                                     todo.remove(key);
                                                     sent.remove(key);
                                                 }
                                                 // Comparing the whole objects also covers the nested
                                                 // steps: their null ids and the innermost null list
                                                 // have to come back as they were sent.
                                                 QCOMPARE(todo, sent);
                                             }
                                         });
        // The body leaves out content, level, index and color. Its completeTime falls on
        // 2024-05-01, the default day of snapshotOf(), so the task is still listed there although
        // it is completed.
        QTest::newRow("update task")
            << QByteArray("PUT") << u"/FocusItem/{task}"_s
            << u"{\"name\":\"改了\",\"id\":{task},\"subtasks\":[],\"completeTime\":\"2024-05-01T10:00:00.000\","
               "\"status\":1,\"startTime\":\"2024-05-01T01:00:00.000\"}"_s
            << 204 << Check([](ApiClient &api, const Seed &s, const ApiReply &r) {
                   QVERIFY(r.body.isEmpty());
                   const QJsonObject todo = taskIn(snapshotOf(api, s.token), s.task);
                   QCOMPARE(todo.value(u"name"_s).toString(), u"改了"_s);
                   // Compared as a QJsonValue, because toArray() would turn a null into an empty
                   // array and hide the difference.
                   QCOMPARE(todo.value(u"subtasks"_s), QJsonValue(QJsonArray())); // [] stays []
                   // An update replaces the whole task: the seeded note was not sent again, so it
                   // is now null instead of keeping its old text.
                   QCOMPARE(todo.value(u"content"_s), QJsonValue(QJsonValue::Null));
                   QCOMPARE(todo.value(u"status"_s).toInt(), 1);
                   QCOMPARE(todo.value(u"startTime"_s).toString(), u"2024-05-01T01:00:00.000"_s);
               });
        QTest::newRow("delete task") << QByteArray("DELETE") << u"/FocusItem/{task}"_s << QString() << 204
                                     << Check([](ApiClient &api, const Seed &s, const ApiReply &r) {
                                            QVERIFY(r.body.isEmpty());
                                            QVERIFY(taskIn(snapshotOf(api, s.token), s.task).isEmpty());
                                        });
        // The body maps task ids to new positions. JSON keys are strings, so the placeholder
        // stands inside quotes. The index goes from 3 to 7 and the name must stay, since this
        // route changes nothing but positions.
        QTest::newRow("task indices") << QByteArray("PUT") << u"/FocusItem/updateindex"_s << u"{\"{task}\":7}"_s << 204
                                      << Check([](ApiClient &api, const Seed &s, const ApiReply &r) {
                                             QVERIFY(r.body.isEmpty());
                                             const QJsonObject todo = taskIn(snapshotOf(api, s.token), s.task);
                                             QCOMPARE(todo.value(u"index"_s).toInt(), 7);
                                             QCOMPARE(todo.value(u"name"_s).toString(), u"🙂 写报告"_s);
                                         });
        // The body is the bare task id. The result is read from the user record in a new snapshot,
        // along with the time the server stamped on it.
        QTest::newRow("focus") << QByteArray("POST") << u"/FocusItem/setfocus"_s << u"{task}"_s << 200
                               << Check([](ApiClient &api, const Seed &s, const ApiReply &) {
                                      const QJsonObject user = snapshotOf(api, s.token).value(u"user"_s).toObject();
                                      QCOMPARE(user.value(u"focusItemId"_s).toInteger(), s.task);
                                      QVERIFY(isBackendTime(user.value(u"lastFocusTime"_s)));
                                  });
        // -1 stands for no focused task and is read back as -1, not as null or 0.
        QTest::newRow("no focus")
            << QByteArray("POST") << u"/FocusItem/setfocus"_s << u"-1"_s << 200
            << Check([](ApiClient &api, const Seed &s, const ApiReply &) {
                   QCOMPARE(
                       snapshotOf(api, s.token).value(u"user"_s).toObject().value(u"focusItemId"_s).toInteger(), -1);
               });
        QTest::newRow("add points") << QByteArray("POST") << u"/Reward/points"_s << u"25"_s << 200 << bare(525);
        QTest::newRow("deduct points") << QByteArray("POST") << u"/Reward/points/deduct"_s << u"100"_s << 200
                                       << bare(400);
        // The edge of what may be deducted: taking exactly the balance is accepted and leaves 0.
        QTest::newRow("deduct the whole balance")
            << QByteArray("POST") << u"/Reward/points/deduct"_s << u"500"_s << 200 << bare(0);
        QTest::newRow("create reward item")
            << QByteArray("POST") << u"/Reward"_s << u"{\"name\":\"看电影\",\"level\":0}"_s << 201
            << Check([](ApiClient &, const Seed &s, const ApiReply &r) {
                   const QJsonObject item = r.object();
                   // The four keys are name, level, id and owner, all of them checked below.
                   QCOMPARE(item.keys().size(), 4);
                   QCOMPARE(item.value(u"name"_s).toString(), u"看电影"_s);
                   QCOMPARE(item.value(u"level"_s).toInt(), 0);
                   QVERIFY(item.value(u"id"_s).toInteger() > s.item);
                   // QJsonValue knows a single number type, so isDouble() also holds for whole
                   // numbers; it rules out null and strings.
                   QVERIFY(item.value(u"owner"_s).isDouble());
               });
        QTest::newRow("delete reward item")
            << QByteArray("DELETE") << u"/Reward/{item}"_s << QString() << 204
            << Check([](ApiClient &api, const Seed &s, const ApiReply &r) {
                   QVERIFY(r.body.isEmpty());
                   QCOMPARE(snapshotOf(api, s.token).value(u"rewardItems"_s).toArray().size(), 0);
               });
        QTest::newRow("reward pool")
            << QByteArray("POST") << u"/Reward/pool"_s << u"{\"rewards\":[\"奶茶\",\"奶茶\",\"看电影\"]}"_s << 200
            << Check([](ApiClient &api, const Seed &s, const ApiReply &r) {
                   const QJsonObject pool = r.object();
                   // The same reward twice stays twice, so a pool is a list and not a set. The
                   // extra parentheses keep the commas of the braces from splitting the macro's
                   // arguments.
                   QCOMPARE(pool.value(u"rewards"_s).toArray(), (QJsonArray { u"奶茶"_s, u"奶茶"_s, u"看电影"_s }));
                   QVERIFY(pool.value(u"id"_s).toInteger() > 0);
                   QVERIFY(pool.value(u"owner"_s).isDouble());
                   // Saving again replaces the one pool.
                   api.post(u"/Reward/pool"_s, R"({"rewards":["一"]})", s.token);
                   const QJsonArray pools = snapshotOf(api, s.token).value(u"rewardPools"_s).toArray();
                   QCOMPARE(pools.size(), 1);
                   QCOMPARE(pools.first().toObject().value(u"rewards"_s).toArray(), QJsonArray { u"一"_s });
               });
        // The second tip has no confirmation. It has to come back as an explicit null, both in
        // this answer and in the user record of the next snapshot.
        QTest::newRow("tips")
            << QByteArray("POST") << u"/api/Tip"_s
            << u"[{\"content\":\"深呼吸\",\"confirmation\":\"好\"},{\"content\":\"先做两分钟\"}]"_s << 200
            << Check([](ApiClient &api, const Seed &s, const ApiReply &r) {
                   const QJsonArray expected { QJsonObject {
                                                   { u"content"_s, u"深呼吸"_s }, { u"confirmation"_s, u"好"_s } },
                       QJsonObject { { u"content"_s, u"先做两分钟"_s }, { u"confirmation"_s, QJsonValue::Null } } };
                   QCOMPARE(r.array(), expected);
                   QCOMPARE(snapshotOf(api, s.token).value(u"user"_s).toObject().value(u"tips"_s).toArray(), expected);
               });
        // An empty list is a valid request, and its answer is the two bytes [] rather than null or
        // nothing.
        QTest::newRow("no tips") << QByteArray("POST") << u"/api/Tip"_s << u"[]"_s << 200
                                 << Check([](ApiClient &, const Seed &, const ApiReply &r) {
                                        QCOMPARE(r.body, QByteArray("[]"));
                                    });
        QTest::newRow("templates") << QByteArray("GET") << u"/api/Template"_s << QString() << 200
                                   << Check([](ApiClient &, const Seed &s, const ApiReply &r) {
                                          QCOMPARE(r.array().size(), 1);
                                          QJsonObject t = r.array().first().toObject();
                                          QCOMPARE(t.value(u"id"_s).toInteger(), s.tmpl);
                                          // With the id gone, the rest has to equal what was sent,
                                          // so an additional key such as an owner would fail here.
                                          t.remove(u"id"_s);
                                          QCOMPARE(t, newTemplate(u"晨跑"_s, 5));
                                      });
        QTest::newRow("add template") << QByteArray("POST") << u"/api/Template"_s
                                      << QString::fromUtf8(toJson(newTemplate(u"读书"_s))) << 201
                                      << Check([](ApiClient &, const Seed &s, const ApiReply &r) {
                                             const QJsonObject t = r.object();
                                             QVERIFY(t.value(u"id"_s).toInteger() > s.tmpl);
                                             // Without an index it goes after the others.
                                             QCOMPARE(t.value(u"index"_s).toInt(), 6);
                                             QCOMPARE(t.value(u"subtasks"_s).toArray().size(), 2);
                                         });
        QTest::newRow("update template") << QByteArray("PUT") << u"/api/Template/{template}"_s
                                         << QString::fromUtf8(toJson(newTemplate(u"夜跑"_s, 9))) << 204
                                         << Check([](ApiClient &api, const Seed &s, const ApiReply &r) {
                                                QVERIFY(r.body.isEmpty());
                                                const QJsonObject t
                                                    = api.get(u"/api/Template"_s, s.token).array().first().toObject();
                                                QCOMPARE(t.value(u"name"_s).toString(), u"夜跑"_s);
                                                QCOMPARE(t.value(u"index"_s).toInt(), 9);
                                            });
        QTest::newRow("delete template") << QByteArray("DELETE") << u"/api/Template/{template}"_s << QString() << 204
                                         << Check([](ApiClient &api, const Seed &s, const ApiReply &r) {
                                                QVERIFY(r.body.isEmpty());
                                                QCOMPARE(api.get(u"/api/Template"_s, s.token).array().size(), 0);
                                            });
        // Only the status and the empty body are checked here;
        // templatesKeepTheirIndexAndReorderWritesPositions() follows the order itself.
        QTest::newRow("reorder templates")
            << QByteArray("PUT") << u"/api/Template/reorder"_s << u"[{template}]"_s << 204 << emptyBody;
    }
    // Fills in the placeholders, sends the request and compares the status before the row's check
    // runs, so a check can rely on a successful answer.
    void answersEveryRequest()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(int, status);
        QFETCH(Check, check);
        // m_users has not moved since init(), so this is the name of the user whose token is in
        // m_seed.
        const QString user = u"user"_s + QString::number(m_users);
        const QByteArray sent = replaced(body, m_seed).replace(u"{user}"_s, user).toUtf8();
        const bool signInRoute = path == u"/login" || path == u"/Login/register";
        const ApiReply reply = m_api->send(method, replaced(path, m_seed), sent, m_seed.token, !signInRoute);
        QCOMPARE(reply.status, status);
        // A 204 has no body and so no type to compare; any answer with a body has to be JSON.
        if (!reply.body.isEmpty())
            QVERIFY(reply.contentType.startsWith("application/json"));
        // A failed QCOMPARE inside the check returns only from the lambda. QTest still records the
        // failure, but code added after this call would go on running.
        check(*m_api, m_seed, reply);
    }

    void snapshotHoldsOpenTasksAndThoseCompletedSinceToday()
    {
        const auto completedAt = [](const QString &name, const QString &time) {
            QJsonObject t = newTask(name);
            t.insert(u"completeTime"_s, time);
            return t;
        };
        // The times sit on the edges of the day: one millisecond before midnight, midnight itself,
        // and the day after.
        const QJsonArray tasks { completedAt(u"yesterday late"_s, u"2024-04-30T23:59:59.999"_s),
            completedAt(u"today at midnight"_s, u"2024-05-01T00:00:00.000"_s),
            completedAt(u"tomorrow"_s, u"2024-05-02T08:00:00.000"_s) };
        QCOMPARE(m_api->post(u"/FocusItem/list"_s, toJson(tasks), m_seed.token).status, 200);

        const auto names = [](const QJsonArray &items) {
            QStringList out;
            for (const QJsonValue &item : items)
                out.append(item.toObject().value(u"name"_s).toString());
            return out;
        };
        // Midnight belongs to the day it begins, and a completion later than the given day is
        // listed too. The open task appears whatever the day is.
        QCOMPARE(names(snapshotOf(*m_api, m_seed.token, u"20240501"_s).value(u"items"_s).toArray()),
            (QStringList { u"🙂 写报告"_s, u"today at midnight"_s, u"tomorrow"_s }));
        // One day earlier the first completion is in range as well. The items come in the order in
        // which they were created.
        QCOMPARE(names(snapshotOf(*m_api, m_seed.token, u"20240430"_s).value(u"items"_s).toArray()),
            (QStringList { u"🙂 写报告"_s, u"yesterday late"_s, u"today at midnight"_s, u"tomorrow"_s }));
        // The history is every completed task and nothing open.
        QCOMPARE(names(m_api->get(u"/FocusItem"_s, m_seed.token).array()),
            (QStringList { u"yesterday late"_s, u"today at midnight"_s, u"tomorrow"_s }));
    }

    void aTaskSentWithoutStatusIsStoredAsNow()
    {
        // Templates and the coach leave the status out; the one-tap start offers status 0 only.
        QJsonObject absent = newTask(u"没有状态"_s);
        // A missing key and a null are two different inputs, and both have to end up as status 0.
        // The third task shows that a status that was sent is kept.
        absent.remove(u"status"_s);
        QJsonObject null = newTask(u"状态为空"_s);
        null.insert(u"status"_s, QJsonValue::Null);
        QJsonObject later = newTask(u"以后"_s);
        later.insert(u"status"_s, 1);
        const ApiReply reply
            = m_api->post(u"/FocusItem/list"_s, toJson(QJsonArray { absent, null, later }), m_seed.token);
        QCOMPARE(reply.status, 200);
        const QJsonArray created = reply.array();
        QCOMPARE(created.size(), 3);
        const QJsonObject snapshot = snapshotOf(*m_api, m_seed.token);
        const QList<int> expected { 0, 0, 1 };
        for (int i = 0; i < created.size(); ++i) {
            const QJsonObject answered = created.at(i).toObject();
            // Compared as a QJsonValue, because toInt() would read a null as 0 and pass. The same
            // comparison on the snapshot shows that the 0 is stored and not just answered.
            QCOMPARE(answered.value(u"status"_s), QJsonValue(expected[i]));
            const QJsonObject stored = taskIn(snapshot, answered.value(u"id"_s).toInteger());
            QCOMPARE(stored.value(u"status"_s), QJsonValue(expected[i]));
        }
    }

    void templatesKeepTheirIndexAndReorderWritesPositions()
    {
        // Holds the ids in order of creation: 晨跑, then the templates named 3, 1 and 2. The reorder
        // request below sends them in just this order.
        QList<qint64> ids { m_seed.tmpl };
        // Created out of order, so a listing by creation or by id cannot pass for one sorted by
        // index.
        for (int index : { 3, 1, 2 }) {
            const ApiReply r
                = m_api->post(u"/api/Template"_s, toJson(newTemplate(QString::number(index), index)), m_seed.token);
            ids.append(r.object().value(u"id"_s).toInteger());
        }
        const auto order = [this] {
            QStringList names;
            const QJsonArray templates = snapshotOf(*m_api, m_seed.token).value(u"todoTemplates"_s).toArray();
            for (const QJsonValue &t : templates)
                names.append(t.toObject().value(u"name"_s).toString());
            return names;
        };
        // Sorted by the indices 1, 2, 3 and 5, with the seeded template last.
        QCOMPARE(order(), (QStringList { u"1"_s, u"2"_s, u"3"_s, u"晨跑"_s }));

        // New order: 晨跑, 3, 1, 2.
        QCOMPARE(
            m_api->put(u"/api/Template/reorder"_s, toJson(QJsonArray { ids[0], ids[1], ids[2], ids[3] }), m_seed.token)
                .status,
            204);
        QCOMPARE(order(), (QStringList { u"晨跑"_s, u"3"_s, u"1"_s, u"2"_s }));
        // The reorder has overwritten the old indices 5, 3, 1 and 2 with the positions 0 to 3.
        const QJsonArray listed = m_api->get(u"/api/Template"_s, m_seed.token).array();
        for (int i = 0; i < listed.size(); ++i)
            QCOMPARE(listed.at(i).toObject().value(u"index"_s).toInt(), i);
    }

    void backendTimesAreUtcWithoutZone()
    {
        const QJsonObject snap = snapshotOf(*m_api, m_seed.token);
        const QJsonObject user = snap.value(u"user"_s).toObject();
        QVERIFY(isBackendTime(snap.value(u"time"_s)));
        QVERIFY(isBackendTime(user.value(u"createTime"_s)));
        QVERIFY(isBackendTime(user.value(u"lastFocusTime"_s)));
        QVERIFY(!user.contains(u"password"_s));
        // A task is created on the backend's clock, whatever the client sent; the client's own
        // stamps come back as written, zone designator and all.
        QJsonObject task = newTask(u"带时区"_s);
        // A time years in the past: if the server kept it, isBackendTime() would fail on the
        // created task.
        task.insert(u"createTime"_s, u"2024-05-01T17:00:00.000"_s);
        // Six fraction digits and the Z would be lost if the time were parsed and written anew
        // with milliseconds, so this tells whether the text itself is kept.
        task.insert(u"completeTime"_s, u"2024-05-01T09:00:00.123456Z"_s);
        const QJsonObject created
            = m_api->post(u"/FocusItem/list"_s, toJson(QJsonArray { task }), m_seed.token).array().first().toObject();
        QVERIFY(isBackendTime(created.value(u"createTime"_s)));
        QCOMPARE(created.value(u"completeTime"_s).toString(), u"2024-05-01T09:00:00.123456Z"_s);
    }
};

// Runs the tests under a QCoreApplication, which needs no display.
QTEST_GUILESS_MAIN(TestServerContract)
#include "test_server_contract.moc"
