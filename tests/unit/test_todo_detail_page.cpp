#include "features/tasks/todo_detail_state.h"
#include "features/tasks/todo_handle.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Malformed JSON parses to an empty object, so a typo in a test string behaves like the "nothing
// set" row instead of failing here.
TodoPtr taskFrom(const QByteArray &json)
{
    return Todo::fromJson(QJsonDocument::fromJson(json).object());
}

} // namespace

class TestTodoDetailPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheTaskOnce_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("created");
        QTest::addColumn<QString>("completed");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QColor>("colour");

        // Expected whenever the stored colour is absent or, like "red", is not a decimal number.
        // 4293037196 in the first row is 0xFFE28C8C.
        const QColor accent = QColor::fromRgba(0xFF4F8FD6);
        QTest::newRow("creation shifted by 8 hours, completion as stored")
            << QByteArray(R"({"name":"读书","createTime":"2024-04-30T01:30:00","completeTime":"2024-05-01T01:30:00",
                            "level":3,"color":"4293037196"})")
            << u"读书"_s << u"2024-04-30 09:30"_s << u"2024-05-01 01:30"_s << u"难度: 3"_s
            << QColor::fromRgba(0xFFE28C8C);
        // 20:15 plus 8 hours is 04:15 on the following day. The empty name stays empty, while a
        // missing one becomes "Untitled Task"; likewise level 0 is a value, not "unset".
        QTest::newRow("late evening creation moves to the next day")
            << QByteArray(R"({"name":"","createTime":"2024-04-30T20:15:00","level":0,"color":"red"})") << QString()
            << u"2024-05-01 04:15"_s << QString() << u"难度: 0"_s << accent;
        QTest::newRow("nothing set") << QByteArray("{}") << u"Untitled Task"_s << QString() << QString()
                                     << u"难度: 未设置"_s << accent;
    }
    void readsTheTaskOnce()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, title);
        QFETCH(QString, created);
        QFETCH(QString, completed);
        QFETCH(QString, level);
        QFETCH(QColor, colour);
        TodoDetailState page;
        page.setTodo(todoHandle(taskFrom(json)));
        QCOMPARE(page.title(), title);
        QCOMPARE(page.createTimeText(), created);
        QCOMPARE(page.completeTimeText(), completed);
        QCOMPARE(page.levelText(), level);
        QCOMPARE(page.pageColor().rgba(), colour.rgba());
        QCOMPARE(page.content(), QString());
    }

    void stepTree()
    {
        const TodoPtr t = taskFrom(R"({"content":"备注","subtasks":[
            {"content":"a","isComplete":true,"subtasks":[
                {"content":"b","isComplete":false,"subtasks":[{"isComplete":true}]}]},
            {"content":"","isComplete":false}]})");
        TodoDetailState page;
        page.show(t);
        QCOMPARE(page.content(), u"备注"_s);
        const QVariantList steps = page.steps();
        QCOMPARE(steps.size(), 2);
        const QVariantMap a = steps[0].toMap();
        QCOMPARE(a[u"text"_s].toString(), u"a"_s);
        QVERIFY(a[u"isComplete"_s].toBool());
        // Children are nested under the same keys at every level read here, so a's child b has its
        // own list.
        const QVariantMap b = a[u"children"_s].toList()[0].toMap();
        QCOMPARE(b[u"text"_s].toString(), u"b"_s);
        const QVariantMap missing = b[u"children"_s].toList()[0].toMap();
        QVERIFY(!missing[u"hasText"_s].toBool()); // shown as "No content"
        const QVariantMap empty = steps[1].toMap();
        QVERIFY(empty[u"hasText"_s].toBool()); // shown as an empty row
        QCOMPARE(empty[u"text"_s].toString(), QString());

        // Drawn once: later edits of the record do not show.
        t->name = u"改了"_s;
        QCOMPARE(page.title(), u"Untitled Task"_s);
    }
};

QTEST_GUILESS_MAIN(TestTodoDetailPage)
#include "test_todo_detail_page.moc"
