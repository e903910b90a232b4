#include "fake_services.h"
#include "features/celebrations/point_overlay.h"
#include "features/detail/todo_view_state.h"
#include "store_fixture.h"
#include "view_harness.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

/// One task (id 1) in a store on a scripted backend that accepts saves and pays 1300 points.
struct DetailFixture
{
    StoreFixture f;
    FakeRandom random;
    // Shared with the store's model, so tests can read the outcome of an action here or change the
    // record behind the screen's back.
    TodoPtr task = std::make_shared<Todo>();

    // std::nullopt gives a task with no step list, which is a different case from an empty list.
    explicit DetailFixture(std::optional<SubtaskList> steps)
    {
        // Replaces the process-wide random source so that point amounts are predictable. The
        // destructor resets it before the members go, so the global pointer does not outlive the
        // object it refers to.
        Random::setInstance(&random);
        f.backend.respond(u"PUT"_s, u"/FocusItem/1"_s, 204);
        f.backend.respond(u"POST"_s, u"/Reward/points"_s, 200, "1300");
        f.backend.respond(u"POST"_s, u"/FocusItem/setfocus"_s, 200);
        task->id = 1;
        task->name = u"写论文"_s;
        task->color = u"4293037196"_s;
        task->subtasks = std::move(steps);
        f.todos->todosModel()->replaceAll({ task });
    }
    ~DetailFixture() { Random::setInstance(nullptr); }

    // The state is bound to the fixture's store and must be destroyed before it; callers ensure
    // this by declaring it after the fixture.
    std::unique_ptr<TodoViewState> open()
    {
        auto state = std::make_unique<TodoViewState>(f.todos);
        state->setTodoId(1);
        return state;
    }

    QList<FakeBackend::Request> requests(const QString &method, const QString &path) const
    {
        QList<FakeBackend::Request> out;
        for (const FakeBackend::Request &r : f.backend.requests()) {
            if (r.method == method && r.path == path)
                out.append(r);
        }
        return out;
    }
    /// The steps of the last save, as "text:done" entries.
    QStringList lastSavedSteps() const
    {
        // With no save yet the result is a marker entry, so a test expecting an empty step list
        // cannot pass merely because nothing was sent.
        const auto saves = requests(u"PUT"_s, u"/FocusItem/1"_s);
        if (saves.isEmpty())
            return { u"<no save>"_s };
        QStringList out;
        const QJsonArray steps = QJsonDocument::fromJson(saves.last().body).object().value("subtasks"_L1).toArray();
        for (const QJsonValue &s : steps)
            out.append(s["content"_L1].toString() + u':' + (s["isComplete"_L1].toBool() ? u'1' : u'0'));
        return out;
    }
};

// Takes UTF-16 literals, so Chinese step texts can be written inline. The steps have only a text
// and a tick until a test adds more.
SubtaskList steps(std::initializer_list<std::pair<const char16_t *, bool>> items)
{
    SubtaskList out;
    for (const auto &[text, done] : items)
        out.append(Subtask::make(QString::fromUtf16(text), done));
    return out;
}

// Reads the model's rows, not the task's list; the two differ while a drag is in progress.
QStringList texts(const StepListModel *model)
{
    QStringList out;
    for (const SubtaskPtr &s : model->rows())
        out.append(s->content.value_or(QString()));
    return out;
}

} // namespace

class TestTodoViewState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Quick Controls fixes its style when it is first loaded, so this has to run before a test
    // creates a page.
    void initTestCase() { QQuickStyle::setStyle(u"Basic"_s); }

    void progressAndButtons_data()
    {
        QTest::addColumn<int>("stepCount"); // -1: no list at all
        QTest::addColumn<int>("doneCount");
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("canFocus");
        QTest::addColumn<bool>("allDone");

        QTest::newRow("no list") << -1 << 0 << 0.0 << false << false;
        // No steps means progress 0 and not "all done", although no step is open either.
        QTest::newRow("empty list") << 0 << 0 << 0.0 << false << false;
        // Focus needs at least one open step: possible with two of three done, not with two of
        // two.
        QTest::newRow("two of three") << 3 << 2 << 2.0 / 3 << true << false;
        QTest::newRow("all done") << 2 << 2 << 1.0 << false << true;
    }
    void progressAndButtons()
    {
        QFETCH(int, stepCount);
        QFETCH(int, doneCount);
        QFETCH(double, progress);
        QFETCH(bool, canFocus);
        QFETCH(bool, allDone);
        std::optional<SubtaskList> list;
        if (stepCount >= 0) {
            // An engaged but empty list for a count of 0; for -1 the optional stays empty.
            list = SubtaskList();
            for (int i = 0; i < stepCount; ++i)
                list->append(Subtask::make(u"s%1"_s.arg(i), i < doneCount));
        }
        // Nested steps are neither shown nor counted.
        if (list && !list->isEmpty())
            list->first()->subtasks = steps({ { u"nested", false }, { u"nested 2", false } });
        // If the two open nested steps counted, the "all done" row would have 4 steps and progress
        // 0.5 instead of 2 and 1.0.
        DetailFixture d(list);
        auto state = d.open();
        QCOMPARE(state->present(), true);
        // Both "no list" (-1) and "empty list" report zero steps.
        QCOMPARE(state->total(), std::max(stepCount, 0));
        QCOMPARE(state->steps()->count(), std::max(stepCount, 0));
        QCOMPARE(state->hasSteps(), stepCount > 0);
        QCOMPARE(state->progress(), progress);
        QCOMPARE(state->canFocus(), canFocus);
        QCOMPARE(state->allDone(), allDone);
        // The stored decimal text 4293037196 is 0xFFE28C8C.
        QCOMPARE(state->taskColor().rgba(), 0xFFE28C8Cu);
    }

    void tickingOffAndOnPaysTwice()
    {
        DetailFixture d(steps({ { u"a", false }, { u"b", true }, { u"c", true } }));
        // Two draws for the two paid ticks. A draw of 19 becomes 20 points because the range
        // starts at 1.
        d.random.ints = { 19, 19 }; // the top of 1..20
        auto state = d.open();
        // Watches the model's signals and indexes during the test and fails it on an inconsistent
        // row change.
        QAbstractItemModelTester tester(state->steps());
        QSignalSpy changed(state.get(), &TodoViewState::changed);

        // "a" is the only open step, so this tick completes the list.
        state->toggleStep(0);
        QVERIFY(state->allDone()); // shown at once, before the backend answers
        QVERIFY(!state->canFocus());
        QVERIFY(changed.count() > 0);
        QTRY_COMPARE(d.requests(u"POST"_s, u"/Reward/points"_s).size(), 1);
        QCOMPARE(d.requests(u"POST"_s, u"/Reward/points"_s).first().body, QByteArray("20"));

        state->toggleStep(0);
        QCOMPARE(d.task->subtasks->first()->isComplete, false);
        // Waiting for the second save gives a wrongly paid untick time to show up before the
        // reward count is checked.
        QTRY_COMPARE(d.requests(u"PUT"_s, u"/FocusItem/1"_s).size(), 2);
        QCOMPARE(d.requests(u"POST"_s, u"/Reward/points"_s).size(), 1); // unticking pays nothing

        state->toggleStep(0);
        // Ticking the same step again pays again; there is no memory of the first reward.
        QTRY_COMPARE(d.requests(u"POST"_s, u"/Reward/points"_s).size(), 2);
        // The total is the number the backend answered, not 20 plus 20 added up locally.
        QTRY_COMPARE(d.f.todos->points(), 1300);
        QCOMPARE(d.lastSavedSteps(), QStringList({ u"a:1"_s, u"b:1"_s, u"c:1"_s }));
    }

    void aTickShowsNoPointCard()
    {
        ViewHarness h("Item {}");
        QVERIFY(h.ready());
        DetailFixture d(steps({ { u"a", false } }));
        auto state = d.open();
        state->toggleStep(0);
        // The reward must have arrived before the overlay is checked, or the check would pass
        // simply for being too early.
        QTRY_COMPARE(d.f.todos->points(), 1300);
        QCOMPARE(PointOverlay::instance().current(), nullptr);
    }

    void deleteAndReorder()
    {
        DetailFixture d(steps({ { u"first", false }, { u"second", true }, { u"third", false } }));
        auto state = d.open();
        QAbstractItemModelTester tester(state->steps());
        // Kept to compare by pointer later: reordering must move this very object, not build a
        // copy with the same text.
        const SubtaskPtr first = d.task->subtasks->at(0);
        // Each save is awaited before the next action: parallel requests may arrive out of order.
        const auto saves = [&d] { return d.requests(u"PUT"_s, u"/FocusItem/1"_s).size(); };

        // Dropped below the last row: the drop position counts the dragged row still in place.
        state->reorder(0, 3);
        // Drop position 3 is the slot below "third". Taking the dragged row out shifts that slot
        // up by one, so "first" ends at index 2.
        QCOMPARE(texts(state->steps()), QStringList({ u"second"_s, u"third"_s, u"first"_s }));
        QCOMPARE(d.task->subtasks->at(2), first); // the same step moved, tick and all
        QTRY_COMPARE(saves(), 1);
        QCOMPARE(d.lastSavedSteps(), QStringList({ u"second:1"_s, u"third:0"_s, u"first:0"_s }));

        // Moving up needs no such correction, since the rows above the target do not shift: 2 to 0
        // lands at index 0.
        state->reorder(2, 0);
        QCOMPARE(texts(state->steps()), QStringList({ u"first"_s, u"second"_s, u"third"_s }));
        QTRY_COMPARE(saves(), 2);
        QCOMPARE(d.lastSavedSteps(), QStringList({ u"first:0"_s, u"second:1"_s, u"third:0"_s }));

        // A drag moves rows while it runs and saves once on the drop.
        QVERIFY(state->previewMove(0, 1));
        // previewMove takes the final index of the row, unlike reorder: 0 to 1 and then 1 to 2
        // brings "first" to the end.
        QVERIFY(state->previewMove(1, 2));
        QCOMPARE(d.task->subtasks->first(), first); // nothing written yet
        state->commitOrder();
        QCOMPARE(texts(state->steps()), QStringList({ u"second"_s, u"third"_s, u"first"_s }));
        QTRY_COMPARE(saves(), 3);
        QCOMPARE(d.lastSavedSteps(), QStringList({ u"second:1"_s, u"third:0"_s, u"first:0"_s }));

        // Positions refer to the current order second, third, first, so index 1 removes "third".
        state->deleteStep(1);
        QCOMPARE(texts(state->steps()), QStringList({ u"second"_s, u"first"_s }));
        QTRY_COMPARE(saves(), 4);
        QCOMPARE(d.lastSavedSteps(), QStringList({ u"second:1"_s, u"first:0"_s }));

        // The store publishing mid-drag does not undo the rows' new order.
        QVERIFY(state->previewMove(1, 0));
        // The record still has the old order at this moment, so rebuilding the rows from it would
        // throw the drag away.
        d.f.todos->todosModel()->notifyChanged();
        QCOMPARE(texts(state->steps()), QStringList({ u"first"_s, u"second"_s }));
        state->commitOrder();
        QTRY_COMPARE(saves(), 5);
        QCOMPARE(d.lastSavedSteps(), QStringList({ u"first:0"_s, u"second:1"_s }));

        // A list replaced during the drag wins: nothing saved, the rows show the new list.
        QVERIFY(state->previewMove(0, 1));
        // The dragged rows no longer belong to the task's list; writing their order back would
        // overwrite "fresh" with steps that were replaced.
        d.task->subtasks = steps({ { u"fresh", false } });
        d.f.todos->todosModel()->notifyChanged();
        state->commitOrder();
        QCOMPARE(texts(state->steps()), QStringList({ u"fresh"_s }));
        // An absent request cannot be polled for, so the test leaves time for an unwanted sixth
        // save before counting.
        QTest::qWait(50);
        QCOMPARE(saves(), 5);
    }

    void editorRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");

        // Rows are matched against the old steps 买菜 (done), 做饭 (open) and 洗碗 (done).
        QTest::newRow("unchanged lines keep their ticks")
            << u"买菜\n做饭\n洗碗"_s << QStringList({ u"买菜:1"_s, u"做饭:0"_s, u"洗碗:1"_s });
        QTest::newRow("a changed line starts open")
            << u"买菜\n做晚饭\n洗碗"_s << QStringList({ u"买菜:1"_s, u"做晚饭:0"_s, u"洗碗:1"_s });
        QTest::newRow("blank lines and spaces-only lines are dropped")
            << u"\n买菜\n   \n\n洗碗\n"_s << QStringList({ u"买菜:1"_s, u"洗碗:1"_s });
        QTest::newRow("spaces trimmed before matching")
            << u"  洗碗  \n\t做饭"_s << QStringList({ u"洗碗:1"_s, u"做饭:0"_s });
        // A matched old step is not used up, so both lines find the same done step and both start
        // ticked.
        QTest::newRow("equal lines take the first match")
            << u"买菜\n买菜"_s << QStringList({ u"买菜:1"_s, u"买菜:1"_s });
        QTest::newRow("empty field leaves no steps") << QString() << QStringList();
    }
    void editorRules()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        SubtaskList old = steps({ { u"买菜", true }, { u"做饭", false }, { u"洗碗", true } });
        // An id and a nested step are planted on the first step so that the checks below can see
        // them being dropped.
        old[0]->id = 41;
        old[0]->subtasks = steps({ { u"nested", true } });
        DetailFixture d(old);
        auto state = d.open();
        // Only the top-level texts appear in the editor, one per line; "nested" is left out.
        QCOMPARE(state->editorText(), u"买菜\n做饭\n洗碗"_s);

        state->applyEditorText(text);
        QStringList shown;
        for (const SubtaskPtr &s : *d.task->subtasks) {
            shown.append(*s->content + u':' + (s->isComplete ? u'1' : u'0'));
            QVERIFY(!s->id); // ids and nesting are dropped
            QVERIFY(!s->subtasks);
        }
        QCOMPARE(shown, expected);
        QCOMPARE(state->total(), expected.size());
        // For the empty field this requires a real save with no steps, since the marker for "no
        // save" would not match.
        QTRY_COMPARE(d.lastSavedSteps(), expected);
    }

    // The editor's lines become the task's only steps, trimmed, blank ones dropped.
    void editorLimits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString longStep = u"步骤太长（最多 1000 字）"_s;
        QTest::newRow("a step of 1000") << u"买菜\n"_s + QString(1000, u's') << QString();
        QTest::newRow("a step of 1001") << u"买菜\n"_s + QString(1001, u's') << longStep;
        // 1003 characters as typed, but the tab and two spaces are trimmed before measuring. The
        // template sheet differs here: it counts them.
        QTest::newRow("1000 once trimmed") << u"\t"_s + QString(1000, u's') + u"  "_s << QString();
        // Length is counted in UTF-16 units, where this emoji takes two: 500 of them make 1000,
        // and 501 make 1002.
        QTest::newRow("emoji count two units each") << u"🧹"_s.repeated(500) << QString();
        QTest::newRow("501 emoji") << u"🧹"_s.repeated(501) << longStep;
        // 3000 lines, of which only the 1000 with text count.
        QTest::newRow("1000 steps among blank lines") << u"s\n\n  \n"_s.repeated(1000) << QString();
        QTest::newRow("1001 steps") << u"s\n"_s.repeated(1001) << u"步骤太多（最多 1000 个）"_s;
    }
    void editorLimits()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        // The check is static and is made here on the text alone, before a screen exists.
        QCOMPARE(StepListModel::editorError(text), error);
        DetailFixture d(steps({ { u"买菜", true } }));
        auto state = d.open();
        state->applyEditorText(text);
        QVERIFY(d.f.sendChanges());
        // One line over the limit refuses the whole edit: nothing is saved, not even the lines
        // that would fit.
        QCOMPARE(d.requests(u"PUT"_s, u"/FocusItem/1"_s).size(), error.isEmpty() ? 1 : 0);
        if (!error.isEmpty()) // the steps stay as they were
            QCOMPARE(texts(state->steps()), QStringList { u"买菜"_s });
    }

    void aVanishedTaskEmptiesTheScreen()
    {
        DetailFixture d(steps({ { u"a", false } }));
        auto state = d.open();
        QSignalSpy changed(state.get(), &TodoViewState::changed);
        // Empties the store while the screen is open, as when the task is removed elsewhere.
        d.f.todos->todosModel()->replaceAll({});
        QVERIFY(changed.count() > 0);
        QCOMPARE(state->present(), false);
        QCOMPARE(state->steps()->count(), 0);
        QCOMPARE(state->name(), QString());
        // Buttons of an empty screen do nothing.
        state->toggleStep(0);
        // Neither an index that no longer exists nor new text may bring the task back or cause a
        // save.
        state->applyEditorText(u"x"_s);
        state->startFocus();
        QTest::qWait(20);
        QCOMPARE(d.requests(u"PUT"_s, u"/FocusItem/1"_s).size(), 0);
    }

    void aTaskChangedElsewhereShowsAtOnce()
    {
        DetailFixture d(std::nullopt);
        auto state = d.open();
        QVERIFY(!state->hasSteps());
        // Writing to the record emits nothing by itself; notifyChanged below makes the screen read
        // it again.
        d.task->subtasks = steps({ { u"a", true }, { u"b", false } });
        d.task->name = u"新名字"_s;
        d.f.todos->todosModel()->notifyChanged();
        QCOMPARE(state->name(), u"新名字"_s);
        // One of two steps is done.
        QCOMPARE(state->progress(), 0.5);
    }

    void backClosesTheScreenAndClearsTheFocusTaskLater()
    {
        ViewHarness h("Item { objectName: \"root\" }");
        QVERIFY(h.ready());
        DetailFixture d(steps({ { u"a", false } }));
        QQuickItem *page = nullptr;
        {
            // The id is passed as a double, the type of a QML number.
            page = Navigator::instance().push(u"TodoView"_s, { { u"todoId"_s, 1.0 } });
            h.settle();
        }
        // The root item and the pushed detail page.
        QCOMPARE(h.depth(), 2);
        auto *state = ViewHarness::find<TodoViewState>(page);
        QVERIFY(state);
        state->back();
        h.settle();
        QCOMPARE(h.depth(), 1);
        // Leaving the page does not clear the focus task at once; the request waits on the
        // fixture's clock.
        QCOMPARE(d.requests(u"POST"_s, u"/FocusItem/setfocus"_s).size(), 0);
        // One short of the delay of 100. Events are processed next so that a timer firing too
        // early would be noticed.
        d.f.clock.advance(99);
        QCoreApplication::processEvents();
        QCOMPARE(d.requests(u"POST"_s, u"/FocusItem/setfocus"_s).size(), 0);
        // Reaches 100 in total, and the delayed request goes out although the page has already
        // closed.
        d.f.clock.advance(1);
        QTRY_COMPARE(d.requests(u"POST"_s, u"/FocusItem/setfocus"_s).size(), 1);
    }

    void completeNowClosesTheScreenThenCompletes()
    {
        ViewHarness h("Item { objectName: \"root\" }");
        QVERIFY(h.ready());
        DetailFixture d(steps({ { u"a", false } }));
        Navigator::instance().push(u"TodoView"_s, { { u"todoId"_s, 1.0 } });
        h.settle();
        auto *state = ViewHarness::find<TodoViewState>(h.currentPage());
        QVERIFY(state);
        // Step "a" is still open, so completing the task does not depend on its steps being done.
        state->completeNow();
        h.settle();
        QCOMPARE(h.depth(), 1);
        QVERIFY(d.task->isCompleted());
        // Polled because the save reaches the backend later than the local change checked above.
        QTRY_VERIFY(!d.requests(u"PUT"_s, u"/FocusItem/1"_s).isEmpty());
    }

    void startFocusPushesFocusMode()
    {
        ViewHarness h("Item { objectName: \"root\" }");
        QVERIFY(h.ready());
        DetailFixture d(steps({ { u"a", false } }));
        Navigator::instance().push(u"TodoView"_s, { { u"todoId"_s, 1.0 } });
        h.settle();
        ViewHarness::find<TodoViewState>(h.currentPage())->startFocus();
        h.settle();
        // Root, detail page and focus page: the detail page stays on the stack beneath the focus
        // page.
        QCOMPARE(h.depth(), 3);
        QCOMPARE(h.currentPage()->objectName(), u"focusView"_s);
        // The focus page receives the id of the task that was open.
        QCOMPARE(h.currentPage()->property("todoId").toDouble(), 1.0);
    }
};

// These tests create Qt Quick items, so they need a GUI application rather than the guiless main.
QTEST_MAIN(TestTodoViewState)
#include "test_todo_view_state.moc"
