#include "ai/todo_ai.h"
#include "ai_test_support.h"
#include "fake_ai_server.h"
#include "fake_clock.h"

#include <QCoroTask>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

TodoList makeTodos(const QStringList &names)
{
    TodoList todos;
    for (const QString &name : names) {
        auto todo = std::make_shared<Todo>();
        todo->name = name;
        todo->level = 1;
        todos.append(todo);
    }
    return todos;
}

} // namespace

class TestTodoAi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void promptText()
    {
        const QString prompt = todoTaggingPrompt(makeTodos({ u"打扫厨房"_s, u" 写日记 "_s }));
        QVERIFY(prompt.startsWith(u"为我的任务设定emoji，以及评估难度。\n- 我的任务是一行一个\n"_s));
        // full-width colons after the example headings, the writing hand with its selector
        QVERIFY(prompt.contains(u"\n\n例如我发送\uFF1A\n打扫厨房\n锻炼半小时\n写日记\n\n你回复我\uFF1A\n"_s));
        QVERIFY(prompt.contains(u"\U0001F9F9,2\n\U0001F4AA,4\n\u270D\uFE0F,2\n\n"_s));
        // ASCII colon after the last heading; names as typed, one a line, and a final line break
        QVERIFY(prompt.endsWith(u"\n\n我的任务是:\n打扫厨房\n 写日记 \n"_s));
    }

    void answerLines_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("expectedNames");
        QTest::addColumn<QList<int>>("expectedLevels");

        const QStringList two { u"打扫厨房"_s, u"写日记"_s };
        QTest::newRow("two tagged") << two << u"🧹,2\n✍️,1"_s
                                    << QStringList { u"🧹 打扫厨房"_s, u"✍️ 写日记"_s }
                                    << QList<int> { 2, 1 };
        QTest::newRow("blank lines between")
            << two << u"\n🧹,2\n\n  \n✍️,1\n\n"_s << QStringList { u"🧹 打扫厨房"_s, u"✍️ 写日记"_s }
            << QList<int> { 2, 1 };
        QTest::newRow("CRLF and spaces") << two << u" 🧹 , 2 \r\n✍️,1\r\n"_s
                                         << QStringList { u"🧹 打扫厨房"_s, u"✍️ 写日记"_s }
                                         << QList<int> { 2, 1 };
        QTest::newRow("fewer lines than tasks")
            << two << u"🧹,2"_s << QStringList { u"🧹 打扫厨房"_s, u"写日记"_s } << QList<int> { 2, 1 };
        QTest::newRow("more lines than tasks")
            << two << u"🧹,2\n✍️,3\n💪,4"_s << QStringList { u"🧹 打扫厨房"_s, u"✍️ 写日记"_s }
            << QList<int> { 2, 3 };
        QTest::newRow("comma with nothing before")
            << two << u",3\n✍️,1"_s << QStringList { u"打扫厨房"_s, u"✍️ 写日记"_s } << QList<int> { 3, 1 };
        QTest::newRow("no comma: whole line is the emoji")
            << two << u"🧹 2\n✍️"_s << QStringList { u"🧹 2 打扫厨房"_s, u"✍️ 写日记"_s }
            << QList<int> { 1, 1 };
        QTest::newRow("full-width comma does not separate")
            << two << u"🧹，2\n✍️,1"_s << QStringList { u"🧹，2 打扫厨房"_s, u"✍️ 写日记"_s }
            << QList<int> { 1, 1 };
        QTest::newRow("levels that are not integers")
            << QStringList { u"a"_s, u"b"_s, u"c"_s } << u"🅰,hard\n🅱,2.5\n©,"_s
            << QStringList { u"🅰 a"_s, u"🅱 b"_s, u"© c"_s } << QList<int> { 1, 1, 1 };
        QTest::newRow("integers out of range stored as they are")
            << QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s } << u"x,0\ny,7\nz,-1\nw,+3,extra"_s
            << QStringList { u"x a"_s, u"y b"_s, u"z c"_s, u"w d"_s } << QList<int> { 0, 7, -1, 3 };
        QTest::newRow("empty answer") << two << QString() << two << QList<int> { 1, 1 };
    }

    void answerLines()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, answer);
        QFETCH(QStringList, expectedNames);
        QFETCH(QList<int>, expectedLevels);
        const TodoList todos = makeTodos(names);
        applyTodoTagAnswer(todos, answer);
        for (qsizetype i = 0; i < todos.size(); ++i) {
            QCOMPARE(todos.at(i)->name.value(), expectedNames.at(i));
            QCOMPARE(todos.at(i)->level.value(), expectedLevels.at(i));
        }
    }

    void tagsThroughTheOneShotExchange()
    {
        ScopedFakeClock clock(*DateTime::parse(u"2024-05-01T09:00:00"_s));
        FakeAiServer server;
        configureAiProviders(server);
        const TodoList todos = makeTodos({ u"打扫厨房"_s, u"写日记"_s });

        server.enqueue(FakeAiResponse::answer(u"🧹,2\n✍️,1"_s));
        QCoro::waitFor(applyTodoEmojiAndLevel(todos));
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests.first().json()[u"messages"_s][0][u"content"_s].toString(),
            todoTaggingPrompt(makeTodos({ u"打扫厨房"_s, u"写日记"_s })));
        QCOMPARE(todos.at(0)->name.value(), u"🧹 打扫厨房"_s);
        QCOMPARE(todos.at(1)->level.value(), 1);

        // A failed exchange leaves the records as built.
        const TodoList untouched = makeTodos({ u"锻炼"_s });
        NoticeWatch notices;
        server.enqueue(FakeAiResponse::raw(500, "application/json", "{}"));
        QCoro::waitFor(applyTodoEmojiAndLevel(untouched));
        QCOMPARE(untouched.first()->name.value(), u"锻炼"_s);
        QCOMPARE(untouched.first()->level.value(), 1);
        QCOMPARE(notices.shown().size(), 1);

        // No tasks, no request.
        QCoro::waitFor(applyTodoEmojiAndLevel({}));
        QCOMPARE(server.requests.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestTodoAi)
#include "test_todo_ai.moc"
