#include "ai_test_support.h"
#include "features/tasks/todo_card.h"
#include "features/tasks/todo_handle.h"
#include "store_fixture.h"
#include "text/emoji_title.h"

#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

TodoPtr fullTask()
{
    const QByteArray json = R"({"name":"📚 读书","id":4,"content":"notes","level":3,
        "subtasks":[{"id":1,"content":"a","isComplete":true,"subtasks":[{"content":"deep","isComplete":false}]},
                    {"id":2,"isComplete":false}],
        "createTime":"2024-04-30T01:30:00.000","completeTime":"2024-05-01T08:00:00.000","owner":7,
        "status":1,"index":6,"color":"4293037196","startTime":"2024-04-30T02:00:00.000"})";
    return Todo::fromJson(QJsonDocument::fromJson(json).object());
}

QJsonObject bodyOf(const FakeBackend::Request &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

class TestTodoCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emojiAndTitle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<QString>("title");

        QTest::newRow("book emoji and a title") << u"📚 读书"_s << u"📚"_s << u"读书"_s;
        QTest::newRow("only the emoji: icon and title") << u"📚"_s << u"📚"_s << u"📚"_s;
        QTest::newRow("corner bracket counts as emoji") << u"「引用」"_s << u"「"_s << u"引用」"_s;
        QTest::newRow("ellipsis counts as emoji") << u"…稍后"_s << u"…"_s << u"稍后"_s;
        QTest::newRow("ideograph first: no split") << u"读书 📚"_s << QString() << u"读书 📚"_s;
        QTest::newRow("Latin first: no split") << u"Run 🏃"_s << QString() << u"Run 🏃"_s;
        QTest::newRow("digit first: no split") << u"3 个苹果"_s << QString() << u"3 个苹果"_s;
        QTest::newRow("a flag stays whole") << u"🇨🇳 出发"_s << u"🇨🇳"_s << u"出发"_s;
        QTest::newRow("joined family stays whole")
            << u"👨‍👩‍👧 聚餐"_s << u"👨‍👩‍👧"_s << u"聚餐"_s;
        QTest::newRow("skin tone stays with its hand") << u"👍🏽 好"_s << u"👍🏽"_s << u"好"_s;
        QTest::newRow("with presentation selector") << u"✍️ 写日记"_s << u"✍️"_s << u"写日记"_s;
        QTest::newRow("empty name") << QString() << QString() << QString();
    }
    void emojiAndTitle()
    {
        QFETCH(QString, name);
        QFETCH(QString, emoji);
        QFETCH(QString, title);
        const EmojiTitle parts = splitEmojiTitle(name);
        QCOMPARE(parts.emoji, emoji);
        QCOMPARE(parts.title, title);
        const QVariantMap forQml = TodoCard::split(name);
        QCOMPARE(forQml.value(u"emoji"_s).toString(), emoji);
        QCOMPARE(forQml.value(u"title"_s).toString(), title);
    }

    void isEmojiOnCodeUnits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("copyright") << u"©"_s << true;
        QTest::newRow("registered") << u"®"_s << true;
        QTest::newRow("U+2000") << QString(QChar(0x2000)) << true;
        QTest::newRow("U+3300") << QString(QChar(0x3300)) << true;
        QTest::newRow("U+3301") << QString(QChar(0x3301)) << false;
        QTest::newRow("hiragana") << u"あ"_s << true;
        QTest::newRow("ideograph") << u"读"_s << false;
        QTest::newRow("U+1F000 range") << u"🀄"_s << true;
        QTest::newRow("U+1FAFF range") << u"🫶"_s << true;
        QTest::newRow("outside: U+1D11E") << u"𝄞"_s << false;
        QTest::newRow("anywhere in the text") << u"abc ✓"_s << true;
        QTest::newRow("plain") << u"abc"_s << false;
    }
    void isEmojiOnCodeUnits()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(isEmoji(text), expected);
    }

    void spokenName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("level"); // -1: none
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("spoken");

        QTest::newRow("now") << u"📚 读书"_s << 3 << 0 << false << u"📚 读书，难度 3，现在做"_s;
        QTest::newRow("later, no level") << u"跑步"_s << -1 << 1 << false << u"跑步，难度未设置，以后再做"_s;
        QTest::newRow("completed beats later")
            << u"🧺 洗衣服"_s << 1 << 1 << true << u"🧺 洗衣服，难度 1，已完成"_s;
        QTest::newRow("blank name") << u"  "_s << 2 << 0 << false << u"未命名，难度 2，现在做"_s;
    }

    void spokenName()
    {
        QFETCH(QString, name);
        QFETCH(int, level);
        QFETCH(int, status);
        QFETCH(bool, completed);
        Todo todo;
        todo.name = name;
        if (level >= 0)
            todo.level = level;
        todo.status = status;
        if (completed)
            todo.completeTime = DateTime::parse(u"2025-01-02T10:00:00.000"_s);
        QTEST(TodoCard::spokenName(todo), "spoken");
    }

    void menuRecords()
    {
        const TodoPtr t = fullTask();
        const TodoPtr later = TodoCard::laterRecord(*t);
        QCOMPARE(later->status, 1);
        QVERIFY(!later->completeTime && !later->startTime);
        QCOMPARE(later->subtasks->first(), t->subtasks->first()); // the same list
        QCOMPARE(later->index, 6);
        QCOMPARE(later->owner, 7);

        const TodoPtr reopened = TodoCard::reopenedRecord(*t);
        QCOMPARE(reopened->status, 1); // back to its former section
        QVERIFY(!reopened->completeTime && !reopened->startTime);
        QCOMPARE(reopened->name, t->name);
        QCOMPARE(reopened->color, t->color);

        const TodoTemplate tpl = TodoCard::templateFrom(*t);
        QVERIFY(!tpl.id && !tpl.index);
        QCOMPARE(tpl.subtasks, QStringList({ u"a"_s, QString() })); // top level only, "" for no text
        QCOMPARE(tpl.level, 3);
        QCOMPARE(tpl.color, u"4293037196"_s);
    }

    void menuActions()
    {
        StoreFixture f;
        TodoCard::instance().setStores(f.todos, f.templates);
        f.backend.respond(u"PUT"_s, u"/FocusItem/4"_s, 204);
        f.backend.respond(u"DELETE"_s, u"/FocusItem/4"_s, 204);
        f.backend.respond(u"POST"_s, u"/api/Template"_s, 200);
        const TodoPtr t = fullTask();
        f.todos->todosModel()->replaceAll({ t });
        QJSEngine engine;
        const QJSValue callback = engine.evaluate(u"var calls = 0; (function () { calls++; })"_s);

        // Mark as not completed: waits for the store; the list then holds the open record.
        QVERIFY(QCoro::waitFor(TodoCard::instance().toggleTodoCompletion(t)));
        QVERIFY(!f.todos->findById(4)->isCompleted());
        QVERIFY(f.sendChanges());
        QVERIFY(bodyOf(f.backend.last())[u"completeTime"_s].isNull());
        QVERIFY(bodyOf(f.backend.last())[u"startTime"_s].isNull());

        // Move to later: not waited for.
        f.backend.clearRequests();
        TodoCard::instance().moveToLater(todoHandle(f.todos->findById(4)));
        QTRY_COMPARE(f.backend.requests().size(), 1);
        QCOMPARE(bodyOf(f.backend.last())[u"status"_s].toInt(), 1);

        // Save as template: the notice shows whatever the backend says.
        NoticeWatch notices;
        TodoCard::instance().saveAsTemplate(todoHandle(t));
        QCOMPARE(notices.shown().size(), 1);
        QCOMPARE(notices.shown().first().message, u"任务已保存为模板"_s);
        QCOMPARE(notices.shown().first().kind, NoticeQueue::Kind::success);

        // Delete: at once, without asking; the change callback runs without waiting.
        f.backend.clearRequests();
        TodoCard::instance().deleteTodo(todoHandle(t), callback);
        QCOMPARE(engine.globalObject().property(u"calls"_s).toInt(), 1);
        QTRY_VERIFY(f.todos->todos().isEmpty());
    }

    void aTaskWithoutIdIgnoresTheStoreEntries()
    {
        StoreFixture f;
        TodoCard::instance().setStores(f.todos, f.templates);
        auto unsaved = std::make_shared<Todo>();
        unsaved->name = u"x"_s;
        f.todos->todosModel()->replaceAll({ unsaved });
        NoticeWatch notices;
        TodoCard::instance().moveToLater(todoHandle(unsaved));
        TodoCard::instance().saveAsTemplate(todoHandle(unsaved));
        TodoCard::instance().deleteTodo(todoHandle(unsaved));
        QTest::qWait(50);
        QVERIFY(f.backend.requests().isEmpty());
        QVERIFY(notices.shown().isEmpty());
        QCOMPARE(f.todos->todos().size(), 1);
    }

    void aDeletionTheBackendCannotTakeYetStillShows()
    {
        StoreFixture f;
        TodoCard::instance().setStores(f.todos, f.templates);
        f.backend.respond(u"DELETE"_s, u"/FocusItem/4"_s, 500);
        const TodoPtr t = fullTask();
        f.todos->todosModel()->replaceAll({ t });
        TodoCard::instance().deleteTodo(todoHandle(t));
        QVERIFY(f.todos->todos().isEmpty());
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.requests().size(), 1);
        QCOMPARE(f.app->outbox->pending().size(), 1); // tried again later
    }
};

QTEST_GUILESS_MAIN(TestTodoCard)
#include "test_todo_card.moc"
