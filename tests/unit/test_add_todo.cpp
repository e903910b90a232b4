/*
 * Checks how typed lines become tasks, from the colour and batch-index helpers through DoAddTodo
 * to the state behind the add sheet. One FakeAiServer answers the tagging prompt with an emoji and
 * a level per line, and the fixture's FakeBackend records the creation that follows. Cases queue
 * the AI's answer first, run the coroutine to its end with QCoro::waitFor, and call sendChanges()
 * before reading what the backend received. The sheet's outcome is seen in its finished signal,
 * its nameError and the notices.
 */
#include "ai_test_support.h"
#include "fake_ai_server.h"
#include "features/tasks/add_todo_dialog_state.h"
#include "features/tasks/todo_common.h"
#include "store_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

TodoPtr indexed(qint64 id, std::optional<int> index)
{
    auto t = std::make_shared<Todo>();
    t->id = id;
    t->index = index;
    return t;
}

/// The created tasks echoed back with ids, as the backend answers a creation.
QByteArray createdAnswer(int count)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(QJsonObject { { u"id"_s, 100 + i }, { u"name"_s, u"t"_s } });
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

// Takes the first creation request only and gives an empty array when none was sent, so a case
// that expects tasks checks the size or goes straight to an entry it knows is there.
QJsonArray sentTasks(const FakeBackend &backend)
{
    for (const auto &r : backend.requests()) {
        if (r.method == u"POST"_s && r.path == u"/FocusItem/list"_s)
            return QJsonDocument::fromJson(r.body).array();
    }
    return {};
}

} // namespace

class TestAddTodo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void colorFromString_data()
    {
        // Colours travel as text holding a 32-bit ARGB number: 4293037196 is 0xFFE28C8C. Larger
        // numbers keep their low 32 bits, so 8588004492, which is 4294967296 more, gives the same
        // colour. Text that is not entirely a whole number falls back to grey.
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QColor>("expected");
        const QColor grey = QColor::fromRgba(0xFF9E9E9E);
        QTest::newRow("decimal ARGB") << QVariant(u"4293037196"_s) << QColor::fromRgba(0xFFE28C8C);
        QTest::newRow("hexadecimal with 0x") << QVariant(u"0xFF4F8FD6"_s) << QColor::fromRgba(0xFF4F8FD6);
        QTest::newRow("alpha kept") << QVariant(u"2153802892"_s) << QColor::fromRgba(0x80606C8C);
        QTest::newRow("low 32 bits of a larger number") << QVariant(u"8588004492"_s) << QColor::fromRgba(0xFFE28C8C);
        QTest::newRow("negative: two's complement") << QVariant(u"-1"_s) << QColor::fromRgba(0xFFFFFFFF);
        QTest::newRow("absent") << QVariant() << grey;
        QTest::newRow("empty") << QVariant(QString()) << grey;
        QTest::newRow("a word") << QVariant(u"red"_s) << grey;
        QTest::newRow("a colour name with #") << QVariant(u"#E28C8C"_s) << grey;
        QTest::newRow("a fraction") << QVariant(u"12.5"_s) << grey;
        QTest::newRow("digits then junk") << QVariant(u"4293037196px"_s) << grey;
    }
    void colorFromString()
    {
        QFETCH(QVariant, text);
        QFETCH(QColor, expected);
        // An invalid QVariant stands for an absent colour and becomes an empty optional, while an
        // empty QString stays a present but empty text. Both rows would otherwise test the same
        // input.
        const std::optional<QString> value
            = text.isValid() ? std::optional<QString>(text.toString()) : std::optional<QString>();
        // The namespace is needed because this test method has the same name and would hide the
        // function.
        const QColor colour = quendra::colorFromString(value);
        QCOMPARE(colour.rgba(), expected.rgba());
    }

    // The next index is one above the highest in use. Tasks without an index are skipped: 3, none
    // and 1 give 4, and a list with no index at all starts at 1.
    void batchIndex()
    {
        QCOMPARE(nextBatchIndex({}), 1);
        QCOMPARE(nextBatchIndex({ indexed(1, 3), indexed(2, std::nullopt), indexed(3, 1) }), 4);
        QCOMPARE(nextBatchIndex({ indexed(1, std::nullopt) }), 1);
    }

    // Follows two lines through the whole path. Each answer line tags the task at the same
    // position, so "🏃,2" gives the first task its emoji and level 2. With 5 as the highest stored
    // index, both new tasks get 6.
    void linesBecomeTaggedTasksOfOneBatch()
    {
        FakeAiServer ai;
        configureAiProviders(ai); // before the fixture, which sets the backend
        StoreFixture f;
        f.todos->todosModel()->replaceAll({ indexed(1, 5), indexed(2, std::nullopt) });
        f.backend.respond(u"POST"_s, u"/FocusItem/list"_s, 200, createdAnswer(2));
        ai.enqueue(FakeAiResponse::answer(u"🏃,2\n📖,1"_s));

        const AddTodoResult result = QCoro::waitFor(DoAddTodo(f.todos, u"  跑步 \n\n读书"_s, u"4283535318"_s));
        QCOMPARE(result, AddTodoResult::added);
        QVERIFY(f.sendChanges());
        const QJsonArray sent = sentTasks(f.backend);
        QCOMPARE(sent.size(), 2); // the blank middle line makes no task
        QCOMPARE(sent[0][u"name"_s].toString(), u"🏃 跑步"_s);
        QCOMPARE(sent[0][u"level"_s].toInt(), 2);
        QCOMPARE(sent[1][u"name"_s].toString(), u"📖 读书"_s);
        for (const QJsonValue &t : sent) {
            QCOMPARE(t[u"index"_s].toInt(), 6); // the same batch index
            QCOMPARE(t[u"color"_s].toString(), u"4283535318"_s);
            QCOMPARE(t[u"status"_s].toInt(), 0);
            QCOMPARE(t[u"content"_s].toString(), QString());
            // An exact time can be expected only because the clock is faked.
            QCOMPARE(t[u"createTime"_s].toString(), u"2024-05-01T09:00:00.000"_s);
            QVERIFY(t[u"id"_s].isNull() && t[u"subtasks"_s].isNull() && t[u"completeTime"_s].isNull());
        }
        // The tagging prompt carried the trimmed names.
        QVERIFY(ai.requests.first().json()[u"messages"_s][0][u"content"_s].toString().endsWith(u"跑步\n读书\n"_s));
        // Two tasks were in the store and two were added; the store must not take the backend's
        // echo as further tasks.
        QCOMPARE(f.todos->todos().size(), 4);
    }

    void anEmptyStoreGivesIndexOne()
    {
        FakeAiServer ai;
        configureAiProviders(ai);
        StoreFixture f;
        f.backend.respond(u"POST"_s, u"/FocusItem/list"_s, 200, createdAnswer(1));
        ai.enqueue(FakeAiResponse::answer(u"🏃,2"_s));
        QCOMPARE(QCoro::waitFor(DoAddTodo(f.todos, u"跑步"_s, kInitialAddColorText)), AddTodoResult::added);
        QVERIFY(f.sendChanges());
        QCOMPARE(sentTasks(f.backend)[0][u"index"_s].toInt(), 1);
    }

    void textsThatAddNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<AddTodoResult>("result");
        // An untouched field and a text of nothing but blanks give different results from
        // DoAddTodo, yet the sheet shows the same message for both.
        QTest::newRow("empty field") << QString() << AddTodoResult::emptyText;
        QTest::newRow("blanks and line feeds") << u"  \n\t\n "_s << AddTodoResult::nothingToAdd;
    }
    // Both ask for a name and keep the sheet; typing takes the message away.
    void textsThatAddNothing()
    {
        QFETCH(QString, text);
        QFETCH(AddTodoResult, result);
        FakeAiServer ai;
        configureAiProviders(ai);
        StoreFixture f;
        AddTodoDialogState state;
        state.setStore(f.todos);
        QSignalSpy finished(&state, &AddTodoDialogState::finished);
        state.setText(text);
        QCOMPARE(QCoro::waitFor(DoAddTodo(f.todos, text, state.colorText())), result);
        QCOMPARE(state.nameError(), QString()); // not before the user tries to add
        QVERIFY(!QCoro::waitFor(state.submitAndWait()));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(state.nameError(), u"请输入任务名称"_s);
        QVERIFY(!state.busy());
        QVERIFY(ai.requests.isEmpty()); // the AI is not asked
        QVERIFY(f.backend.requests().isEmpty()); // nothing is created
        state.setText(text + u"跑"_s);
        QCOMPARE(state.nameError(), QString());
    }

    // A failed request does not make the adding fail: the task enters the store, the sheet
    // finishes with true, and the creation stays in the outbox to be sent again.
    void aBackendOutOfReachStillAddsTheTasks()
    {
        FakeAiServer ai;
        configureAiProviders(ai);
        StoreFixture f;
        f.backend.respond(u"POST"_s, u"/FocusItem/list"_s, 500);
        ai.enqueue(FakeAiResponse::answer(u"🏃,2"_s));
        AddTodoDialogState state;
        state.setStore(f.todos);
        QSignalSpy finished(&state, &AddTodoDialogState::finished);
        state.setText(u"跑步"_s);
        QVERIFY(QCoro::waitFor(state.submitAndWait()));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(f.todos->todos().size(), 1);
        QVERIFY(f.sendChanges());
        QCOMPARE(f.app->outbox->pending().size(), 1); // sent again later
    }

    void aCreationThatCannotBeKeptKeepsTheSheetAndTheText()
    {
        FakeAiServer ai;
        configureAiProviders(ai);
        StoreFixture f;
        // Without an account the outbox cannot hold the creation, so this is a real failure,
        // unlike a backend that answers 500. The store must stay empty, or a task would be shown
        // that is never sent.
        f.app->outbox->setAccount({}); // nobody to keep it for
        ai.enqueue(FakeAiResponse::answer(u"🏃,2"_s));
        AddTodoDialogState state;
        state.setStore(f.todos);
        QCOMPARE(state.colorText(), u"4293037196"_s);
        QSignalSpy finished(&state, &AddTodoDialogState::finished);
        QSignalSpy busy(&state, &AddTodoDialogState::busyChanged);
        state.setText(u"跑步\n读书"_s);
        NoticeWatch notices;

        QVERIFY(!QCoro::waitFor(state.submitAndWait()));
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(busy.count(), 2); // the busy layer came and went
        QCOMPARE(state.text(), u"跑步\n读书"_s);
        QCOMPARE(notices.shown().size(), 1);
        QCOMPARE(notices.shown().first().title, u"提示"_s);
        QCOMPARE(notices.shown().first().message, u"添加任务失败"_s);
        QCOMPARE(notices.shown().first().kind, NoticeQueue::Kind::error);
        QVERIFY(f.todos->todos().isEmpty());
    }

    void aSecondPressWhileBusyIsIgnored()
    {
        FakeAiServer ai;
        configureAiProviders(ai);
        StoreFixture f;
        f.backend.respond(u"POST"_s, u"/FocusItem/list"_s, 200, createdAnswer(1));
        ai.enqueue(FakeAiResponse::answer(u"🏃,2"_s));
        AddTodoDialogState state;
        state.setStore(f.todos);
        QSignalSpy finished(&state, &AddTodoDialogState::finished);
        state.setText(u"跑步"_s);
        state.submit();
        QVERIFY(state.busy());
        // The first submit() has raised busy before returning, so this press must do nothing. Only
        // one AI answer is queued, and the counts below would show a second run.
        state.submit();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QTest::qWait(50);
        QCOMPARE(ai.requests.size(), 1);
        QCOMPARE(f.todos->todos().size(), 1);
    }

    // Each line becomes a name, trimmed; lengths count UTF-16 units as the backend does.
    void aLineLongerThanANameIsSaidAndNotAdded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString tooLong = u"名称太长（最多 1000 字）"_s;
        QTest::newRow("1000 characters") << QString(1000, u'字') << QString();
        QTest::newRow("1001 characters") << QString(1001, u'字') << tooLong;
        QTest::newRow("1000 after trimming") << u"  "_s + QString(1000, u'字') + u"\t"_s << QString();
        QTest::newRow("the second line over") << u"跑步\n"_s + QString(1001, u'字') << tooLong;
        // The broom emoji lies outside the Basic Multilingual Plane and takes two UTF-16 units, so
        // 500 of them are exactly 1000. Counting visible characters would let twice as much
        // through.
        QTest::newRow("500 emoji are 1000 units") << u"🧹"_s.repeated(500) << QString();
        QTest::newRow("500 emoji and one more character") << u"🧹"_s.repeated(500) + u'a' << tooLong;
    }
    void aLineLongerThanANameIsSaidAndNotAdded()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        FakeAiServer ai;
        configureAiProviders(ai);
        StoreFixture f;
        AddTodoDialogState state;
        state.setStore(f.todos);
        // Unlike the missing-name message, which waits for an attempt to add, the length message
        // appears as soon as the text is set.
        QCOMPARE(state.nameError(), QString());
        state.setText(text);
        QCOMPARE(state.nameError(), error);
        // Accepted rows end here; no AI answer is queued for them, so they are not submitted.
        if (error.isEmpty())
            return;
        QSignalSpy finished(&state, &AddTodoDialogState::finished);
        QVERIFY(!QCoro::waitFor(state.submitAndWait()));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), false); // the sheet stays with the text
        QCOMPARE(state.text(), text);
        QVERIFY(ai.requests.isEmpty());
        QVERIFY(f.todos->todos().isEmpty());
    }

    // The stored name is the tag, a blank and the typed name; a tag that would take it past the
    // backend's 1000 is left off, so the name the sheet let through is kept.
    void theTagCountsTowardsTheStoredName_data()
    {
        QTest::addColumn<int>("typed");
        QTest::addColumn<bool>("tagged");
        // The tag takes three units: two for the emoji and one for the blank. 997 + 3 is 1000 and
        // fits; 998 + 3 is 1001, so the name is stored without the tag.
        QTest::newRow("997 + \"🧹 \" is exactly 1000") << 997 << true;
        QTest::newRow("998 + \"🧹 \" is 1001") << 998 << false;
        QTest::newRow("999") << 999 << false;
        QTest::newRow("1000") << 1000 << false;
    }
    void theTagCountsTowardsTheStoredName()
    {
        QFETCH(int, typed);
        QFETCH(bool, tagged);
        FakeAiServer ai;
        configureAiProviders(ai);
        StoreFixture f;
        f.backend.respond(u"POST"_s, u"/FocusItem/list"_s, 200, createdAnswer(1));
        ai.enqueue(FakeAiResponse::answer(u"🧹,3"_s));
        const QString name(typed, u'扫');
        AddTodoDialogState state;
        state.setStore(f.todos);
        state.setText(name);
        QCOMPARE(state.nameError(), QString());
        QVERIFY(QCoro::waitFor(state.submitAndWait()));
        QVERIFY(f.sendChanges());
        const QJsonObject sent = sentTasks(f.backend).at(0).toObject();
        QCOMPARE(sent[u"name"_s].toString(), tagged ? u"🧹 "_s + name : name);
        QVERIFY(sent[u"name"_s].toString().size() <= 1000);
        QCOMPARE(sent[u"level"_s].toInt(), 3); // the level is taken either way
    }
};

// No window is opened here, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TestAddTodo)
#include "test_add_todo.moc"
