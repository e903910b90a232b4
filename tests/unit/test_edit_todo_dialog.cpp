/*
 * Checks how the edit sheet's state loads a task, turns the edited fields back into a record and
 * saves it through the store to a scripted backend. Tests that save put the task in the store's
 * model, open it in the state, change fields and then call save() or startSave(). The change shows
 * in the store first, and the request is looked at only after sendChanges(). Tests of text
 * handling alone use no store and read buildRecord() or the error strings.
 */
#include "features/tasks/edit_todo_dialog_state.h"
#include "features/tasks/todo_handle.h"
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

TodoPtr taskFrom(const QByteArray &json)
{
    return Todo::fromJson(QJsonDocument::fromJson(json).object());
}

// The first step has a nested one and both are ticked; the second is open. Ids, ticks and nesting
// cannot be seen in the step text, so they show whether a save kept the old list or rebuilt it.
// Status 1, index 4 and owner 7 are there to be noticed if a save drops them.
const QByteArray kStepped = R"({"name":"整理房间","id":3,"content":"周末","level":2,"status":1,"index":4,"owner":7,
    "color":"4283535318","createTime":"2024-04-30T01:30:00.000","startTime":"2024-04-30T02:00:00.000",
    "subtasks":[{"id":11,"content":"收衣服","isComplete":true,
                 "subtasks":[{"id":12,"content":"叠好","isComplete":true}]},
                {"id":13,"content":"扫地","isComplete":false}]})";

// Looks only at the latest request, so it must be called before anything else is sent. A body that
// is no JSON object reads as an empty one.
QJsonObject lastBody(const FakeBackend &backend)
{
    return QJsonDocument::fromJson(backend.last().body).object();
}

} // namespace

class TestEditTodoDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensWithTheTasksValues()
    {
        StoreFixture f;
        // The second task has nothing but an id, which brings out the values shown for unset
        // fields.
        f.todos->todosModel()->replaceAll({ taskFrom(kStepped), taskFrom(R"({"id":5})") });
        EditTodoDialogState state;
        state.setStore(f.todos);
        state.setTodo(3); // by id, as the detail screen opens it
        QCOMPARE(state.name(), u"整理房间"_s);
        QCOMPARE(state.content(), u"周末"_s);
        // One line for each top-level step; the nested 叠好 does not appear in the text.
        QCOMPARE(state.subtaskText(), u"收衣服\n扫地"_s);
        QCOMPARE(state.colorText(), u"4283535318"_s);
        QCOMPARE(state.level(), 2);
        QCOMPARE(EditTodoDialogState::levels(), QList<int>({ 0, 1, 2, 3, 4, 5 }));

        // No colour and no level: the grey as digits, and chip 1.
        state.setTodo(todoHandle(f.todos->findById(5)));
        QCOMPARE(state.colorText(), u"4288585374"_s);
        QCOMPARE(state.level(), 1);
        // The same state held task 3 a moment ago, so an empty text also proves that its steps do
        // not linger.
        QCOMPARE(state.subtaskText(), QString());
    }

    // Changes only the name and checks that everything else in the record goes out as it was,
    // apart from the start time.
    void untouchedStepsAreKept()
    {
        StoreFixture f;
        f.backend.respond(u"PUT"_s, u"/FocusItem/3"_s, 204);
        const TodoPtr original = taskFrom(kStepped);
        f.todos->todosModel()->replaceAll({ original });
        EditTodoDialogState state;
        state.setStore(f.todos);
        state.open(original);
        state.setName(u"整理卧室"_s);
        QVERIFY(QCoro::waitFor(state.save()));
        // save() alone is not enough to read a request: the change waits in the outbox until it is
        // sent here.
        QVERIFY(f.sendChanges());

        const QJsonObject sent = lastBody(f.backend);
        const QJsonArray steps = sent[u"subtasks"_s].toArray();
        QCOMPARE(steps.size(), 2);
        QCOMPARE(steps[0][u"id"_s].toInt(), 11); // ids, ticks and nesting survive
        QCOMPARE(steps[0][u"isComplete"_s].toBool(), true);
        QCOMPARE(steps[0][u"subtasks"_s][0][u"content"_s].toString(), u"叠好"_s);
        // The task came with a start time, but the body carries an explicit null. A missing key
        // would be Undefined, for which isNull() is false, so this also proves that the key is
        // sent.
        QVERIFY(sent[u"startTime"_s].isNull());
        QCOMPARE(sent[u"name"_s].toString(), u"整理卧室"_s);
        QCOMPARE(sent[u"status"_s].toInt(), 1);
        QCOMPARE(sent[u"index"_s].toInt(), 4);
        QCOMPARE(sent[u"owner"_s].toInt(), 7);
        QCOMPARE(sent[u"createTime"_s].toString(), u"2024-04-30T01:30:00.000"_s);
        QCOMPARE(f.todos->findById(3)->name, u"整理卧室"_s);
    }

    void editedStepTextRebuildsTheList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("steps");
        // Both lines are trimmed. The blank line between them becomes a step with empty content,
        // while those at the ends give no step.
        QTest::newRow("blank lines at the ends dropped, in the middle kept")
            << u"\n\n  收衣服 \n\n扫地\n\n"_s << QStringList({ u"收衣服"_s, QString(), u"扫地"_s });
        QTest::newRow("one changed line") << u"收衣服\n拖地"_s << QStringList({ u"收衣服"_s, u"拖地"_s });
        QTest::newRow("emptied") << u"  \n "_s << QStringList();
    }
    void editedStepTextRebuildsTheList()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, steps);
        // No store is set: opening a task, editing its text and building the record need none.
        EditTodoDialogState state;
        state.open(taskFrom(kStepped));
        state.setSubtaskText(text);
        const TodoPtr record = state.buildRecord();
        // Holds for the emptied text as well: it yields a present but empty list, not an unset
        // one.
        QVERIFY(record->subtasks.has_value());
        QStringList got;
        for (const SubtaskPtr &step : *record->subtasks) {
            // The first row expects a step with empty content, so unset content needs a text of
            // its own to be told apart from it.
            got.append(step->content.value_or(u"<none>"_s));
            // In the row with one changed line, 收衣服 is the same text as before, yet it loses its
            // tick, its id 11 and its nested step. Any edit of the text rebuilds the whole list
            // from plain lines.
            QVERIFY(!step->isComplete);
            QVERIFY(!step->id && !step->subtasks);
        }
        QCOMPARE(got, steps);
    }

    void levelColourAndCompletion()
    {
        StoreFixture f;
        f.backend.respond(u"PUT"_s, u"/FocusItem/9"_s, 204);
        const TodoPtr done = taskFrom(R"({"id":9,"name":"跑步","status":0,"completeTime":"2024-05-01T08:15:00.000"})");
        f.todos->todosModel()->replaceAll({ done });
        EditTodoDialogState state;
        state.setStore(f.todos);
        QSignalSpy saved(&state, &EditTodoDialogState::saved);
        state.open(done);
        // Level 0 is a real choice and must not be mistaken for an unset level, which opens as 1.
        state.setLevel(0);
        state.startSave();
        // startSave() hands back no result here, so the signal is what tells that the save went
        // through.
        QTRY_COMPARE(saved.count(), 1);
        QVERIFY(f.sendChanges());
        const QJsonObject sent = lastBody(f.backend);
        QCOMPARE(sent[u"level"_s].toInt(), 0);
        QCOMPARE(sent[u"color"_s].toString(), u"4288585374"_s); // never set: saved as the grey
        QCOMPARE(sent[u"completeTime"_s].toString(), u"2024-05-01T08:15:00.000"_s); // stays completed
        // As with isNull() on the start time above, the key has to be present: an absent list is
        // sent as null and not as an empty array.
        QVERIFY(sent[u"subtasks"_s].isNull()); // no list before, none after
        QVERIFY(f.todos->findById(9)->isCompleted());
    }

    void anEmptyNameBlocksSavingSilently()
    {
        StoreFixture f;
        EditTodoDialogState state;
        state.setStore(f.todos);
        QSignalSpy saved(&state, &EditTodoDialogState::saved);
        state.open(taskFrom(kStepped));
        state.setName(QString());
        QVERIFY(!QCoro::waitFor(state.save()));
        state.setName(u" "_s); // blanks count as a name
        // The record is only built and never saved, so the zero counts below still cover the whole
        // test.
        QVERIFY(state.buildRecord() != nullptr);
        QCOMPARE(saved.count(), 0);
        QVERIFY(f.backend.requests().isEmpty());
    }

    void theSheetClosesAndTheEditWaitsForTheBackend()
    {
        StoreFixture f;
        // The refusal comes after the sheet has already reported the save, so the user's edit has
        // to survive in the outbox.
        f.backend.respond(u"PUT"_s, u"/FocusItem/3"_s, 500);
        const TodoPtr original = taskFrom(kStepped);
        f.todos->todosModel()->replaceAll({ original });
        EditTodoDialogState state;
        state.setStore(f.todos);
        QSignalSpy saved(&state, &EditTodoDialogState::saved);
        state.open(original);
        state.setName(u"新名字"_s);
        state.startSave();
        // Arrives before sendChanges() is called, so closing the sheet does not depend on the
        // backend's answer.
        QTRY_COMPARE(saved.count(), 1);
        QCOMPARE(*f.todos->findById(3)->name, u"新名字"_s); // shown at once
        // True even though the reply is 500, so it does not tell whether the backend accepted the
        // change.
        QVERIFY(f.sendChanges());
        QCOMPARE(f.app->outbox->pending().size(), 1); // and sent again later
    }

    // The name is stored as it stands, emoji tag included; steps are measured trimmed, as saved.
    void aFieldOverItsCapBlocksSaving_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // An empty error means that the text is allowed and the save must go through.
        QTest::addColumn<QString>("error");
        const QString longName = u"名称太长（最多 1000 字）"_s;
        const QString longStep = u"步骤太长（最多 1000 字）"_s;
        QTest::newRow("name of 1000") << u"name"_s << QString(1000, u'名') << QString();
        QTest::newRow("name of 1001") << u"name"_s << QString(1001, u'名') << longName;
        // The emoji takes two UTF-16 units and the space one, so 3 + 997 gives exactly 1000. With
        // 998 in the next row the name has 1001 and is refused.
        QTest::newRow("tagged name of 1000") << u"name"_s << u"🧹 "_s + QString(997, u'名') << QString();
        QTest::newRow("the tag takes 998 over") << u"name"_s << u"🧹 "_s + QString(998, u'名') << longName;
        QTest::newRow("notes of 20000") << u"content"_s << QString(20000, u'x') << QString();
        QTest::newRow("notes of 20001") << u"content"_s << QString(20001, u'x') << u"备注太长（最多 20000 字）"_s;
        // The second line has 2 + 1000 + 1 = 1003 characters, but only the 1000 left after
        // trimming count.
        QTest::newRow("a step of 1000, blanks around")
            << u"steps"_s << u"收衣服\n  "_s + QString(1000, u's') + u" "_s << QString();
        QTest::newRow("a step of 1001") << u"steps"_s << u"收衣服\n"_s + QString(1001, u's') << longStep;
        QTest::newRow("1000 steps") << u"steps"_s << u"s\n"_s.repeated(999) + u's' << QString();
        // 999 lines of "s", one blank line and a last "s" make 1001 steps, because a blank line in
        // the middle is kept as a step.
        QTest::newRow("1001 steps, a blank one among them")
            << u"steps"_s << u"s\n"_s.repeated(999) + u"\ns"_s << u"步骤太多（最多 1000 个）"_s;
    }
    void aFieldOverItsCapBlocksSaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, error);
        StoreFixture f;
        f.backend.respond(u"PUT"_s, u"/FocusItem/3"_s, 204);
        const TodoPtr original = taskFrom(kStepped);
        f.todos->todosModel()->replaceAll({ original });
        EditTodoDialogState state;
        state.setStore(f.todos);
        state.open(original);
        // Rules out that the opened task is over a cap already, so whatever follows comes from the
        // one field set below.
        QVERIFY(state.withinLimits());
        // Created after open(), so that only the setter's own signal is counted.
        QSignalSpy errors(&state, &EditTodoDialogState::errorsChanged);
        if (field == u"name"_s)
            state.setName(text);
        else if (field == u"content"_s)
            state.setContent(text);
        else
            state.setSubtaskText(text);
        // One signal for each edit, also in the rows where the text is allowed.
        QCOMPARE(errors.count(), 1);
        // Joining all three errors also catches a message that turns up at a wrong field.
        const QString shown = state.nameError() + state.contentError() + state.subtaskError();
        QCOMPARE(shown, error);
        QCOMPARE(state.withinLimits(), error.isEmpty());
        QCOMPARE(QCoro::waitFor(state.save()), error.isEmpty());
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.requests().size(), error.isEmpty() ? 1 : 0);
    }

    // Untouched steps go out as they are, so they are not measured as lines.
    void untouchedStepsAreNotMeasured()
    {
        QString stepped = QString::fromUtf8(kStepped);
        // Puts a step one character over the cap into the stored task itself, as if it had come
        // from elsewhere.
        stepped.replace(u"扫地"_s, QString(1001, u's'));
        EditTodoDialogState state;
        state.open(taskFrom(stepped.toUtf8()));
        QCOMPARE(state.subtaskError(), QString());
        // The added line is short, but it makes the text an edited one. Now each line is measured,
        // and the old long step trips the cap.
        state.setSubtaskText(state.subtaskText() + u"\n拖地"_s);
        QCOMPARE(state.subtaskError(), u"步骤太长（最多 1000 字）"_s);
    }
};

QTEST_GUILESS_MAIN(TestEditTodoDialog)
#include "test_edit_todo_dialog.moc"
