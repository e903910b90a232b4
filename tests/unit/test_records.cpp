#include "account_changes.h"
#include "json_reader.h"
#include "log_capture.h"
#include "my_data_response.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using quendra::test::LogCapture;

namespace {

// A malformed literal stops a debug build here with the parser's message. Q_ASSERT_X is compiled
// out of release builds, where the same mistake would show up only as an empty object.
QJsonObject object(const char *json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    Q_ASSERT_X(error.error == QJsonParseError::NoError, "object", qPrintable(error.errorString()));
    return doc.object();
}

// Does not check the parse: malformed text gives an empty object. Rows fed through this overload
// must be well-formed JSON, or a test may see a missing key instead of the case it names.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Holds every key the user tests need, so a case is made by removing or replacing one. Other tests
// rely on its values, such as the 1250 points that must survive a merge.
const char *kUser = R"({"id":7,"name":"amy","password":"secret","userDescription":"早起的人",
    "createTime":"2024-05-01T01:00:00","focusItemId":3,"lastFocusTime":"2024-05-01T02:00:00",
    "points":1250,"tips":[{"content":"先做五分钟","confirmation":"好"}]})";

// The comma is written unconditionally, so rest must hold at least one member, without outer
// braces. A userJson of null gives {"user":null,...}; leaving the key out needs text built by
// hand.
QByteArray snapshot(const QByteArray &userJson, const QByteArray &rest)
{
    return "{\"user\":" + userJson + "," + rest + "}";
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void todoKeepsAbsentVersusEmptySubtasks()
    {
        const TodoPtr absent = Todo::fromJson(object(R"({"name":"a"})"));
        QVERIFY(!absent->subtasks);
        QVERIFY(absent->toJson().contains("\"subtasks\":null"));

        const TodoPtr empty = Todo::fromJson(object(R"({"name":"a","subtasks":[]})"));
        QVERIFY(empty->subtasks && empty->subtasks->isEmpty());
        QVERIFY(empty->toJson().contains("\"subtasks\":[]"));
    }

    void todoWritesAllKeysInOrder()
    {
        // The input order is shuffled, and QJsonObject sorts its keys anyway, so the order of the
        // output can come only from toJson(). The inner step lacks id and content, which must be
        // written as null.
        const TodoPtr todo = Todo::fromJson(object(
            R"({"startTime":"2024-05-01T01:00:00.000","color":"4293037196","index":4,"status":1,"owner":7,
                "completeTime":"2024-05-01T10:00:00.000Z","createTime":"2024-05-01T09:00:00.000123",
                "subtasks":[{"isComplete":true,"content":"x","id":2,"subtasks":[{"isComplete":false}]}],
                "level":3,"content":"","id":12,"name":"🧹 打扫"})"));
        // Date-times come back as they were read: the six fraction digits of createTime and the Z
        // of completeTime are both kept.
        QCOMPARE(todo->toJson(),
            R"({"name":"🧹 打扫","id":12,"content":"","level":3,)"
            R"("subtasks":[{"id":2,"content":"x","isComplete":true,)"
            R"("subtasks":[{"id":null,"content":null,"isComplete":false,"subtasks":null}]}],)"
            R"("createTime":"2024-05-01T09:00:00.000123","completeTime":"2024-05-01T10:00:00.000Z",)"
            R"("owner":7,"status":1,"index":4,"color":"4293037196","startTime":"2024-05-01T01:00:00.000"})"_ba);
        QVERIFY(todo->isCompleted());
    }

    void wrongTypesFailTheDocument_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("number for text") << R"({"name":5})"_ba;
        // Integers are not rounded: 1.5 is refused rather than read as 1 or 2.
        QTest::newRow("fraction for integer") << R"({"level":1.5})"_ba;
        QTest::newRow("object for array") << R"({"subtasks":{}})"_ba;
        QTest::newRow("step without isComplete") << R"({"subtasks":[{"content":"x"}]})"_ba;
        QTest::newRow("step element not an object") << R"({"subtasks":["x"]})"_ba;
        QTest::newRow("date-time as number") << R"({"createTime":1714550400})"_ba;
        QTest::newRow("unreadable date-time") << R"({"createTime":"soon"})"_ba;
    }
    void wrongTypesFailTheDocument()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, Todo::fromJson(object(json)));
    }

    void nullMeansAbsent()
    {
        const TodoPtr todo = Todo::fromJson(object(R"({"name":null,"id":null,"level":null,"completeTime":null})"));
        QVERIFY(!todo->name && !todo->id && !todo->level && !todo->isCompleted());
    }

    void templateForm()
    {
        TodoTemplate t = TodoTemplate::fromJson(object(R"({"name":"晨跑","subtasks":null})"));
        QVERIFY(t.subtasks.isEmpty());
        QCOMPARE(t.toJson(), R"({"name":"晨跑","content":null,"subtasks":[],"color":null,"index":null})"_ba);
        t.id = 4;
        t.level = 2;
        QCOMPARE(t.toJson(),
            R"({"id":4,"name":"晨跑","content":null,"subtasks":[],"color":null,"index":null,"level":2})"_ba);
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, TodoTemplate::fromJson(object(R"({"subtasks":["a",1]})")));
    }

    void smallRecordsWriteTheirKeysInOrder()
    {
        QCOMPARE(RewardItem::fromJson(object(R"({"owner":1,"level":0,"id":5,"name":"奶茶"})")).toJson(),
            R"({"name":"奶茶","id":5,"level":0,"owner":1})"_ba);
        // Both copies of "a" must survive; a pool's rewards are a list with repeats, not a set.
        QCOMPARE(RewardPool::fromJson(object(R"({"owner":1,"rewards":["a","a"],"id":2})")).toJson(),
            R"({"id":2,"rewards":["a","a"],"owner":1})"_ba);
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, RewardPool::fromJson(object(R"({"id":2})")));
        QCOMPARE(
            Tip::fromJson(object(R"({"confirmation":"好"})")).toJson(), R"({"content":null,"confirmation":"好"})"_ba);
    }

    void userKeepsDescriptionAndDropsPassword()
    {
        // The password is read from the backend's JSON but must not appear in what toJson()
        // writes, neither as key nor as value. Reading the written text back therefore gives a
        // user without one.
        const User user = User::fromJson(object(kUser));
        QCOMPARE(user.password, u"secret"_s);
        QCOMPARE(user.description, u"早起的人"_s);
        const QByteArray written = user.toJson();
        QVERIFY(!written.contains("password"));
        QVERIFY(!written.contains("secret"));
        QVERIFY(written.startsWith(R"({"id":7,"userDescription":"早起的人","name":"amy","createTime")"));

        const User again = User::fromJson(object(written));
        QCOMPARE(again.description, u"早起的人"_s);
        QVERIFY(!again.password);
        QCOMPARE(again.tips.size(), 1);
        QCOMPARE(again.createTime.toIso8601String(), u"2024-05-01T01:00:00.000"_s);
    }

    void userRequiresItsKeys()
    {
        QJsonObject json = object(kUser);
        json.remove(u"points"_s);
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, User::fromJson(json));
        // Starts from a fresh object, because the one above has lost points and would throw before
        // tips mattered.
        json = object(kUser);
        json.remove(u"tips"_s);
        QVERIFY(User::fromJson(json).tips.isEmpty());
    }

    void snapshotSortsTemplatesAndRoundTrips()
    {
        // Must exist before the snapshot is read, so that a line logged during parsing is caught.
        LogCapture log;
        // Templates arrive with indexes 3, 1, 2 and must come out as a, b, c. The null rewardItems
        // becomes an empty list without a log line.
        const QByteArray json = snapshot(kUser, R"("items":[{"name":"a","subtasks":[]}],
            "todoTemplates":[{"name":"c","index":3},{"name":"a","index":1},{"name":"b","index":2}],
            "rewardItems":null,"rewardPools":[{"rewards":["奶茶"]}],"time":"2024-05-01T03:00:00")");
        const MyDataResponse data = MyDataResponse::fromJson(object(json));
        QVERIFY(data.user);
        QCOMPARE(data.todoTemplates.size(), 3);
        QCOMPARE(data.todoTemplates[0].name, u"a"_s);
        QCOMPARE(data.todoTemplates[1].name, u"b"_s);
        QCOMPARE(data.todoTemplates[2].name, u"c"_s);
        QVERIFY(data.rewardItems.isEmpty());
        QVERIFY(log.lines.isEmpty());

        const QByteArray written = data.toJson();
        QVERIFY(written.startsWith(R"({"user":{)"));
        QVERIFY(!written.contains("secret"));
        // Compares text with text, since the password is gone after the first writing.
        const MyDataResponse again = MyDataResponse::fromJson(object(written));
        QCOMPARE(again.toJson(), written);
    }

    void badSnapshotBecomesTheEmptySnapshot_data()
    {
        QTest::addColumn<QByteArray>("json");
        const QByteArray rest = R"("items":[],"time":"2024-05-01T03:00:00")";
        QTest::newRow("no time") << snapshot(kUser, R"("items":[])");
        QTest::newRow("user null") << snapshot("null", rest);
        // Built without snapshot(), which would add a user key.
        QTest::newRow("no user") << QByteArray("{" + rest + "}");
        QTest::newRow("step without isComplete")
            << snapshot(kUser, R"("items":[{"subtasks":[{"content":"x"}]}],"time":"2024-05-01T03:00:00")");
        QTest::newRow("items not an array") << snapshot(kUser, R"("items":{},"time":"2024-05-01T03:00:00")");
    }
    void badSnapshotBecomesTheEmptySnapshot()
    {
        QFETCH(QByteArray, json);
        LogCapture log;
        // A fixed time that differs from the one in the rows shows that the empty snapshot takes
        // its time from the argument and not from the JSON.
        const DateTime now = *DateTime::parse(u"2024-06-01T12:00:00"_s);
        const MyDataResponse data = MyDataResponse::fromJson(object(json), now);
        QVERIFY(!data.user);
        QVERIFY(data.items.isEmpty() && data.todoTemplates.isEmpty() && data.rewardItems.isEmpty()
            && data.rewardPools.isEmpty());
        QCOMPARE(data.time, now);
        QCOMPARE(log.lines.size(), 1);
        QVERIFY(log.lines[0].startsWith(u"Error parsing MyDataResponse: "_s));
    }

    void changesMergeInPlaceAndRoundTrip()
    {
        const QByteArray base
            = snapshot(kUser, R"("items":[{"id":1,"name":"a"},{"id":2,"name":"b"},{"id":3,"name":"c"}],
            "todoTemplates":[{"id":5,"name":"t","index":1}],"rewardItems":[{"id":8,"name":"奶茶","level":1}],
            "rewardPools":[{"rewards":["奶茶"]}],"time":"2024-05-01T03:00:00")");
        MyDataResponse state = MyDataResponse::read(object(base));

        // Item 1 is deleted, item 2 renamed, item 9 added, and item 3 is not mentioned and stays:
        // a, b, c becomes b2, c, new.
        const AccountChanges changes = AccountChanges::read(object(R"({"seq":42,"full":false,
            "items":[{"id":2,"name":"b2"},{"id":9,"name":"new"}],"deletedItemIds":[1],"user":null,
            "rewardItems":[],"deletedRewardItemIds":[8],"rewardPools":null,
            "todoTemplates":[{"id":6,"name":"u","index":0}],"deletedTemplateIds":[],"time":"2024-05-02T03:00:00"})"));
        QCOMPARE(changes.seq, 42);
        changes.applyTo(state);
        QStringList names;
        for (const TodoPtr &todo : state.items)
            names << todo->name.value_or(QString());
        QCOMPARE(names, (QStringList { u"b2"_s, u"c"_s, u"new"_s })); // edited in place, new appended
        QVERIFY(state.rewardItems.isEmpty());
        QCOMPARE(state.rewardPools.size(), 1); // null: the pool stays
        QCOMPARE(state.user->points, 1250); // null: the user stays
        QCOMPARE(state.todoTemplates.size(), 2);
        // Template u has index 0 and t has index 1, so the newcomer goes first instead of being
        // appended as items are.
        QCOMPARE(state.todoTemplates[0].name, u"u"_s); // in the snapshot's order
        QCOMPARE(state.time, *DateTime::parse(u"2024-05-02T03:00:00"_s));

        const AccountChanges again = AccountChanges::read(object(changes.toJson()));
        QCOMPARE(again.toJson(), changes.toJson());
    }

    void badChangesFail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no seq") << QByteArray(R"({"full":false,"time":"2024-05-01T03:00:00"})");
        QTest::newRow("negative seq") << QByteArray(R"({"seq":-1,"full":false,"time":"2024-05-01T03:00:00"})");
        QTest::newRow("seq as text") << QByteArray(R"({"seq":"4","full":false,"time":"2024-05-01T03:00:00"})");
        QTest::newRow("ids not numbers") << QByteArray(
            R"({"seq":4,"full":false,"deletedItemIds":["x"],"time":"2024-05-01T03:00:00"})");
        // A full change set must bring a user; with full false the user may be null or missing.
        QTest::newRow("full without user") << QByteArray(R"({"seq":4,"full":true,"time":"2024-05-01T03:00:00"})");
        QTest::newRow("no time") << QByteArray(R"({"seq":4,"full":false})");
    }
    void badChangesFail()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, AccountChanges::read(object(json)));
    }

    void stringsAreEscapedForJson()
    {
        TodoPtr todo = std::make_shared<Todo>();
        todo->name = u"a\"b\\c\nd\u0001é😀"_s;
        const QByteArray written = todo->toJson();
        // Quote, backslash, newline and U+0001 are escaped, while é and the emoji stay as plain
        // UTF-8. Only the start is compared because the other keys follow the name.
        const QByteArray expected = "{\"name\":\"a\\\"b\\\\c\\nd\\u0001é😀\"";
        QVERIFY(written.startsWith(expected));
        QCOMPARE(Todo::fromJson(object(written))->name, todo->name);
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
