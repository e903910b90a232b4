/*
 * Checks how tasks are sorted into the now, later and completed sections, and how reordering,
 * dragging, swiping and the arrow keys act on them. Some tests call the static buildSections and
 * indexBody on plain lists. The others fill a store, build a TaskListState on it and compare three
 * things after each action: the rows shown, the records in the store and the requests the backend
 * received. Local changes show at once while requests arrive later, so the former are compared
 * directly and the latter polled. Within an open section a higher index stands higher up, and new
 * indices are counted from the bottom.
 */
#include "features/tasks/task_list_state.h"
#include "log_capture.h"
#include "store_fixture.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// Builds a task from just the fields that decide its section and place. Without a completeTime the
// task stays open.
TodoPtr task(
    std::optional<qint64> id, std::optional<int> status, std::optional<int> index, const char *completeTime = nullptr)
{
    auto t = std::make_shared<Todo>();
    t->id = id;
    t->name = id ? u"task %1"_s.arg(*id) : u"unsaved"_s;
    t->status = status;
    t->index = index;
    if (completeTime)
        t->completeTime = DateTime::parse(QString::fromLatin1(completeTime));
    return t;
}

// A task without an id shows up as -1, so it still takes its place in a comparison.
QList<qint64> ids(const TodoList &todos)
{
    QList<qint64> out;
    for (const TodoPtr &t : todos)
        out.append(t->id.value_or(-1));
    return out;
}

QList<qint64> ids(const TaskSectionModel *model)
{
    return ids(model->rows());
}

} // namespace

class TestTaskListState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sectionMembership_data()
    {
        QTest::addColumn<TodoPtr>("todo");
        QTest::addColumn<int>("section"); // -1: in no section

        QTest::newRow("open, status 0") << task(1, 0, 0) << int(TaskListState::Now);
        QTest::newRow("open, no status") << task(1, std::nullopt, 0) << int(TaskListState::Now);
        QTest::newRow("open, status 1") << task(1, 1, 0) << int(TaskListState::Later);
        QTest::newRow("no id, status 0: never now") << task(std::nullopt, 0, 0) << -1;
        QTest::newRow("no id, status 1") << task(std::nullopt, 1, 0) << int(TaskListState::Later);
        QTest::newRow("completed whatever its status")
            << task(1, 1, 0, "2024-05-01T08:00:00") << int(TaskListState::Completed);
    }
    // Checks all three sections for each row, so a task that lands in two of them fails as well.
    // With -1 none of the three may contain it.
    void sectionMembership()
    {
        QFETCH(TodoPtr, todo);
        QFETCH(int, section);
        const auto s = TaskListState::buildSections({ todo });
        QCOMPARE(s.now.contains(todo), section == TaskListState::Now);
        QCOMPARE(s.later.contains(todo), section == TaskListState::Later);
        QCOMPARE(s.completed.contains(todo), section == TaskListState::Completed);
    }

    void sectionOrder()
    {
        const TodoList todos = {
            task(1, 0, 2),
            task(2, 0, std::nullopt), // missing counts as 0
            task(3, 0, 5),
            task(4, 1, 1),
            task(5, 1, 9),
            task(6, 0, 0, "2024-05-01T08:00:00"),
            task(7, 0, 0, "2024-05-01T10:30:00"),
            task(8, 1, 0, "2024-04-30T23:59:00"),
        };
        // Open sections sort by index, highest first: 5, 2 and the missing one give 3, 1, 2.
        // Completed tasks ignore both index and status and go by time, which puts task 8, finished
        // the evening before, last despite its status 1.
        const auto s = TaskListState::buildSections(todos);
        QCOMPARE(ids(s.now), QList<qint64>({ 3, 1, 2 }));
        QCOMPARE(ids(s.later), QList<qint64>({ 5, 4 }));
        QCOMPARE(ids(s.completed), QList<qint64>({ 7, 6, 8 })); // newest first
    }

    void reorderWritesIndicesAndSendsThemBottomUp()
    {
        StoreFixture f;
        f.backend.respond(u"PUT"_s, u"/FocusItem/updateindex"_s, 204);
        f.todos->todosModel()->replaceAll(
            { task(9, 0, 1), task(12, 0, 0), task(17, 0, 2), task(40, 1, 7), task(41, 1, 3) });
        TaskListState state(f.todos);
        // Checks the model's signals and row counts at every change, so a move announced wrongly
        // fails even if the final order is right.
        QAbstractItemModelTester tester(state.nowTasks());
        QCOMPARE(ids(state.nowTasks()), QList<qint64>({ 17, 9, 12 }));

        // The top task dropped below the third: the list reports position 3, counted before removal.
        state.reorder(TaskListState::Now, 0, 3);
        // Row 3 is counted with the moved task still in place, so taking it out of row 0 makes its
        // final row 2. Numbering then starts at the bottom: 17 gets 0, 12 gets 1 and 9 gets 2.
        QCOMPARE(ids(state.nowTasks()), QList<qint64>({ 9, 12, 17 }));
        QCOMPARE(f.todos->findById(9)->index, 2);
        QCOMPARE(f.todos->findById(12)->index, 1);
        QCOMPARE(f.todos->findById(17)->index, 0);
        QCOMPARE(f.todos->findById(40)->index, 7); // the later section keeps its indices
        QCOMPARE(f.todos->findById(41)->index, 3);
        QTRY_COMPARE(f.backend.requests().size(), 1);
        // Compared as bytes, so the order of the keys counts too. A QJsonObject would sort them as
        // text, 12, 17, 9, and could not produce this body.
        QCOMPARE(f.backend.last().body, QByteArray(R"({"17":0,"12":1,"9":2})"));
    }

    void bodyOfASectionAsShown()
    {
        // 17 on top, 12 at the bottom: keys from the bottom up.
        const auto body = TaskListState::indexBody({ task(17, 0, 0), task(9, 0, 0), task(12, 0, 0) });
        const QList<QPair<qint64, int>> expected = { { 12, 0 }, { 9, 1 }, { 17, 2 } };
        QCOMPARE(body, expected);
    }

    void dragPreviewThenCommit()
    {
        StoreFixture f;
        f.backend.respond(u"PUT"_s, u"/FocusItem/updateindex"_s, 204);
        f.todos->todosModel()->replaceAll({ task(1, 1, 3), task(2, 1, 2), task(3, 1, 1) });
        TaskListState state(f.todos);
        QAbstractItemModelTester tester(state.laterTasks());
        QSignalSpy moved(state.laterTasks(), &QAbstractItemModel::rowsMoved);
        // The target here is the row the task ends up in, unlike in reorder, where it is counted
        // before removal. The two moves turn 1, 2, 3 into 2, 1, 3 and then 2, 3, 1.
        QVERIFY(state.previewMove(TaskListState::Later, 0, 1));
        QVERIFY(state.previewMove(TaskListState::Later, 1, 2));
        QCOMPARE(moved.count(), 2);
        QVERIFY(f.backend.requests().isEmpty()); // nothing sent while dragging
        // A preview moves rows in the model only; the stored index changes on commit.
        QCOMPARE(f.todos->findById(1)->index, 3);
        state.commitOrder(TaskListState::Later);
        QCOMPARE(ids(state.laterTasks()), QList<qint64>({ 2, 3, 1 }));
        QCOMPARE(f.todos->findById(1)->index, 0);
        QTRY_COMPARE(f.backend.requests().size(), 1);
        QCOMPARE(f.backend.last().body, QByteArray(R"({"1":0,"3":1,"2":2})"));
        QVERIFY(!state.previewMove(TaskListState::Completed, 0, 1)); // completed rows never move

        // The store publishing mid-drag keeps the dragged order; a task leaving the section wins.
        QVERIFY(state.previewMove(TaskListState::Later, 2, 0));
        f.todos->todosModel()->notifyChanged();
        QCOMPARE(ids(state.laterTasks()), QList<qint64>({ 1, 2, 3 }));
        // Task 3 moves to the now section in mid-drag, so the dragged order no longer fits the
        // rows. It is dropped, and the commit that follows has nothing to write.
        f.todos->findById(3)->status = 0;
        f.todos->todosModel()->notifyChanged();
        state.commitOrder(TaskListState::Later);
        QCOMPARE(ids(state.laterTasks()), QList<qint64>({ 2, 1 })); // the stored order
        QTest::qWait(50);
        QCOMPARE(f.backend.requests().size(), 1); // nothing sent for the lost drag
    }

    void rowsKeepTheirIdentityWhenReSorted()
    {
        StoreFixture f;
        f.todos->todosModel()->replaceAll({ task(1, 0, 1), task(2, 0, 2), task(3, 0, 3) });
        TaskListState state(f.todos);
        QAbstractItemModelTester tester(state.nowTasks());
        QSignalSpy reset(state.nowTasks(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(state.nowTasks(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(state.nowTasks(), &QAbstractItemModel::rowsInserted);

        // A fresh snapshot with other objects for the same ids, in another order, plus a new task.
        f.todos->todosModel()->replaceAll({ task(3, 0, 1), task(1, 0, 3), task(2, 0, 2), task(4, 0, 4) });
        // Before the new snapshot the rows read 3, 2, 1. The model has to get here by moving rows
        // and inserting one: a reset, or a removal with a fresh insert, would make a view discard
        // the items it has built for tasks that are still there.
        QCOMPARE(ids(state.nowTasks()), QList<qint64>({ 4, 1, 2, 3 }));
        QCOMPARE(reset.count(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(inserted.count(), 1);
        // Rows are matched by id, but the record behind a row must be the new object. Keeping the
        // old one would show stale data and send edits to a task the store no longer holds.
        QCOMPARE(state.nowTasks()->at(1), f.todos->findById(1)); // the new records are shown
    }

    void swipes()
    {
        StoreFixture f;
        f.backend.respond(u"PUT"_s, u"/FocusItem/5"_s, 204);
        f.backend.respond(u"PUT"_s, u"/FocusItem/6"_s, 204);
        f.backend.respond(u"PUT"_s, u"/FocusItem/7"_s, 204);
        f.backend.respond(u"POST"_s, u"/FocusItem/setfocus"_s, 200);
        f.todos->todosModel()->replaceAll({ task(5, 0, 2), task(6, 1, 1), task(7, 0, 1) });
        TaskListState state(f.todos);

        // Left on a now task: later. Left on a later task: now. Both shown at once.
        state.toggleLaterAt(TaskListState::Now, 0);
        QCOMPARE(f.todos->findById(5)->status, 1);
        // Task 5 brings its index 2 along and so lands above task 6, which has 1.
        QCOMPARE(ids(state.laterTasks()), QList<qint64>({ 5, 6 }));
        state.toggleLaterAt(TaskListState::Later, 1);
        QCOMPARE(f.todos->findById(6)->status, 0);
        // Tasks 6 and 7 were both given index 1; the tie is expected to come out in the order of
        // the stored list.
        QCOMPARE(ids(state.nowTasks()), QList<qint64>({ 6, 7 }));
        QCOMPARE(ids(state.laterTasks()), QList<qint64>({ 5 }));

        // Right: completed now, saved with its completion time.
        state.completeAt(TaskListState::Now, 1);
        QCOMPARE(ids(state.completedTasks()), QList<qint64>({ 7 }));
        QCOMPARE(ids(state.nowTasks()), QList<qint64>({ 6 }));
        QCOMPARE(state.completedTasks()->data(state.completedTasks()->index(0), TaskSectionModel::CompleteTimeTextRole),
            QVariant(u"09:00"_s));

        // Picks out the saves, since the log holds requests of every method and a focus POST is
        // answered in this test too.
        const auto puts = [&f] {
            QList<FakeBackend::Request> out;
            for (const auto &r : f.backend.requests()) {
                if (r.method == u"PUT"_s)
                    out.append(r);
            }
            return out;
        };
        QTRY_COMPARE(puts().size(), 3);
        QStringList sent;
        for (const auto &r : puts()) {
            {
                const QJsonObject body = QJsonDocument::fromJson(r.body).object();
                // An absent key reads as undefined, not null, and would count as done here. The
                // check therefore also demands that an open task sends its completeTime as an
                // explicit null.
                sent.append(r.path + u" status="_s + QString::number(body[u"status"_s].toInt())
                    + (body[u"completeTime"_s].isNull() ? QString() : u" done"_s));
            }
        }
        // Sorted so that the result does not hang on the order in which the three saves arrive.
        sent.sort();
        QCOMPARE(sent,
            QStringList({ u"/FocusItem/5 status=1"_s, u"/FocusItem/6 status=0"_s, u"/FocusItem/7 status=0 done"_s }));
    }

    // A failed save is logged and nothing is rolled back: the task stays in the section the user
    // moved it to.
    void aRefusedStatusUpdateKeepsTheLocalSection()
    {
        StoreFixture f;
        f.backend.respond(u"PUT"_s, u"/FocusItem/5"_s, 500);
        f.todos->todosModel()->replaceAll({ task(5, 0, 2) });
        TaskListState state(f.todos);
        // Has to exist before the swipe, or the error could be logged with nobody listening.
        LogCapture log;
        state.toggleLaterAt(TaskListState::Now, 0);
        QTRY_COMPARE(log.count(u"Error updating todo: "_s), 1);
        QCOMPARE(ids(state.laterTasks()), QList<qint64>({ 5 }));
        QCOMPARE(state.nowTasks()->count(), 0);
    }

    // The arrow keys walk now, then later, skip completed rows, stop at the ends and let go of a
    // row that left the open sections.
    void arrowKeysMoveTheCurrentRow()
    {
        StoreFixture f;
        // The open rows from top to bottom are 1, 2, 3, the last of them in the later section.
        // Task 4 is completed and must not be reached.
        f.todos->todosModel()->replaceAll(
            { task(1, 0, 2), task(2, 0, 1), task(3, 1, 0), task(4, 0, 0, "2025-01-02T10:00:00.000") });
        TaskListState state(f.todos);
        QSignalSpy changed(&state, &TaskListState::currentIdChanged);
        QVERIFY(!state.currentId().isValid());

        state.moveCurrent(-1);
        QCOMPARE(state.currentId(), QVariant(qint64(3))); // Up from none: the bottom row
        state.moveCurrent(1);
        QCOMPARE(state.currentId(), QVariant(qint64(3))); // stays at the bottom
        state.moveCurrent(-1);
        QCOMPARE(state.currentId(), QVariant(qint64(2))); // across the section border
        // Overshoots the top by far; the step is clamped to the first row instead of wrapping
        // round or being ignored.
        state.moveCurrent(-5);
        QCOMPARE(state.currentId(), QVariant(qint64(1)));
        // Four moves but three signals, because the one that stayed at the bottom changed nothing.
        QCOMPARE(changed.count(), 3);

        // The new list lacks the current task 1, so the selection is cleared and does not jump to
        // a neighbour.
        f.todos->todosModel()->replaceAll({ task(2, 0, 1), task(3, 1, 0) });
        QVERIFY(!state.currentId().isValid());
        state.moveCurrent(1);
        QCOMPARE(state.currentId(), QVariant(qint64(2))); // Down from none: the top row
    }

    void emptyStoreHasEmptySections()
    {
        StoreFixture f;
        TaskListState state(f.todos);
        QCOMPARE(state.nowTasks()->count(), 0);
        QCOMPARE(state.laterTasks()->count(), 0);
        QCOMPARE(state.completedTasks()->count(), 0);
        // With no rows there is nothing to select, so the move must leave the id invalid.
        state.moveCurrent(1);
        QVERIFY(!state.currentId().isValid());
    }
};

QTEST_GUILESS_MAIN(TestTaskListState)
#include "test_task_list_state.moc"
