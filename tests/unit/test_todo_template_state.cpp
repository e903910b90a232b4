#include "features/templates/template_dialog_state.h"
#include "features/templates/todo_template_state.h"
#include "notices/notice_queue.h"
#include "store_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// The id doubles as the index, so ids 1 to 3 also give the list order. Level 2 and the colour
// differ from a new template's defaults, which lets a test tell a copied value from a default.
TodoTemplate templateOf(qint64 id, const QString &name, QStringList subtasks = {})
{
    TodoTemplate t;
    t.id = id;
    t.name = name;
    t.content = name + u" notes"_s;
    t.subtasks = std::move(subtasks);
    t.color = u"4283215696"_s;
    t.level = 2;
    t.index = int(id);
    return t;
}

// Goes through each template's own toJson, so a scripted reload has the same shape as the data the
// client writes.
QByteArray templatesJson(const QList<TodoTemplate> &list)
{
    QJsonArray array;
    for (const TodoTemplate &t : list)
        array.append(QJsonDocument::fromJson(t.toJson()).object());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

/// The names of the tasks each "create" request carried.
QList<QStringList> createdNames(const StoreFixture &f)
{
    // One inner list per request, in sending order: two single adds give { {A}, {C} }, whereas one
    // batch would give { {A, C} }.
    QList<QStringList> out;
    for (const FakeBackend::Request &r : f.backend.requests()) {
        if (r.method != u"POST"_s || r.path != u"/FocusItem/list"_s)
            continue;
        QStringList names;
        for (const QJsonValue &v : QJsonDocument::fromJson(r.body).array())
            names.append(v.toObject().value(u"name"_s).toString());
        out.append(names);
    }
    return out;
}

/// The body of the last request to method and path ("" while there is none).
QByteArray lastBody(const StoreFixture &f, const QString &method, const QString &path)
{
    // Searches from the newest request back, so a repeated call yields its latest body. A request
    // sent with an empty body looks the same as no request.
    const QList<FakeBackend::Request> requests = f.backend.requests();
    for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
        if (it->method == method && it->path == path)
            return it->body;
    }
    return {};
}

// Title and message are joined with a slash so that one comparison covers both.
QString lastNotice()
{
    const auto &pending = NoticeQueue::instance().pending();
    return pending.isEmpty() ? QString() : pending.last().title + u'/' + pending.last().message;
}

/// A signed-in screen over three templates, "A", "B" and "C" (ids 1–3).
struct TemplateScreen
{
    StoreFixture f;
    TodoTemplateState screen;

    explicit TemplateScreen(int count = 3)
    {
        // The account must be there before tasks are added, since a creation without one is
        // refused. The templates are in the store before the screen is attached to it.
        f.signIn();
        MyDataResponse data;
        // Counts from 1 because i is also the id: i = 3 gives 'A' + 3 - 1, which is "C" with id 3
        // at position 2.
        for (int i = 1; i <= count; ++i)
            data.todoTemplates.append(templateOf(i, QString(QChar(u'A' + i - 1))));
        f.templates->applySnapshot(data);
        screen.setStore(f.todos);
        screen.setTemplateStore(f.templates);
        f.backend.respond(u"POST"_s, u"/FocusItem/list"_s, 200, "[]");
    }
    QStringList names() const
    {
        QStringList out;
        for (const TodoTemplate &t : f.templates->templates())
            out.append(t.name.value_or(QString()));
        return out;
    }
};

} // namespace

class TestTodoTemplateState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The queue is a process-wide singleton, so a notice left by one test would otherwise be read
    // by lastNotice in the next. Qt Test calls this before each test function and data row.
    void init() { NoticeQueue::instance().clear(); }

    // "+" on 1 and 3, then "全部添加" sends only 2; a second "全部添加" sends nothing.
    void addOneByOneThenAll()
    {
        TemplateScreen s;
        // Arguments are positions, not ids: 0 is "A" and 2 is "C". Waiting for each coroutine
        // fixes the order of the two creations.
        QCoro::waitFor(s.screen.addTemplateAt(0));
        QCoro::waitFor(s.screen.addTemplateAt(2));
        QCOMPARE(s.screen.addedFlags(), (QList<bool> { true, false, true }));

        QCoro::waitFor(s.screen.addAllTemplates());
        QVERIFY(s.f.sendChanges());
        // Three requests with one name each, in the order of adding. "B" comes last because the
        // bulk add skipped the two flagged positions.
        QCOMPARE(createdNames(s.f), (QList<QStringList> { { u"A"_s }, { u"C"_s }, { u"B"_s } }));
        QCOMPARE(lastNotice(), u"提示/已添加1个任务"_s);
        QCOMPARE(NoticeQueue::instance().pending().last().kind, NoticeQueue::Kind::success);
        QCOMPARE(s.screen.addedFlags(), (QList<bool> { true, true, true }));

        QCoro::waitFor(s.screen.addAllTemplates());
        QVERIFY(s.f.sendChanges());
        // Still the three earlier requests, so the second bulk add created nothing.
        QCOMPARE(createdNames(s.f).size(), 3);
        QCOMPARE(lastNotice(), u"提示/模板都已经添加过了"_s);
        QCOMPARE(NoticeQueue::instance().pending().last().kind, NoticeQueue::Kind::information);
    }

    // A creation that cannot be kept (nobody signed in) says so and leaves the flags for another try.
    void aCreationThatCannotBeKeptKeepsTheFlags()
    {
        TemplateScreen s;
        // Clears the account after the fixture signed in, so the templates are loaded but a new
        // task has nowhere to be kept.
        s.f.app->outbox->setAccount({});
        QCoro::waitFor(s.screen.addTemplateAt(1));
        QCOMPARE(lastNotice(), u"提示/添加任务失败"_s);
        QCoro::waitFor(s.screen.addAllTemplates());
        QCOMPARE(lastNotice(), u"提示/一键添加失败"_s);
        QCOMPARE(NoticeQueue::instance().pending().last().kind, NoticeQueue::Kind::error);
        QCOMPARE(s.screen.addedFlags(), (QList<bool> { false, false, false }));
        // Flushes anything that might have been queued despite the error, so the empty list below
        // means nothing was created.
        QVERIFY(s.f.sendChanges());
        QCOMPARE(createdNames(s.f), QList<QStringList>());
    }

    // A screen closed right after adding everything loses nothing, and does not crash.
    void screenClosedRightAfterAdding()
    {
        StoreFixture f;
        f.signIn();
        MyDataResponse data;
        data.todoTemplates = { templateOf(1, u"A"_s) };
        f.templates->applySnapshot(data);
        f.backend.respond(u"POST"_s, u"/FocusItem/list"_s, 200, "[]", 100);
        // Held by pointer so the test can destroy the screen while the store fixture, declared
        // earlier, lives on.
        auto screen = std::make_unique<TodoTemplateState>();
        screen->setStore(f.todos);
        screen->setTemplateStore(f.templates);
        // The task is kept in a variable because the coroutine starts at the call and may still be
        // running when the screen goes away on the next line.
        QCoro::Task<> running = screen->addAllTemplates();
        screen.reset();
        QCoro::waitFor(std::move(running));
        // The new task belongs to the store, so it outlives the screen that asked for it.
        QCOMPARE(f.todos->todos().size(), 1);
        QVERIFY(f.sendChanges());
        QCOMPARE(createdNames(f).size(), 1);
    }

    // Dragging the first row to the end takes its tick along and sends the new order.
    void ticksFollowADrag()
    {
        TemplateScreen s;
        s.f.backend.respond(u"PUT"_s, u"/api/Template/reorder"_s, 204);
        QCoro::waitFor(s.screen.addTemplateAt(0));
        // A drag arrives as single steps: A,B,C becomes B,A,C and then B,C,A. The flags have to
        // make the same two moves for the tick to end at position 2.
        s.screen.moveTemplate(0, 1);
        s.screen.moveTemplate(1, 2);
        s.screen.commitOrder();
        QCOMPARE(s.names(), (QStringList { u"B"_s, u"C"_s, u"A"_s }));
        QCOMPARE(s.screen.addedFlags(), (QList<bool> { false, false, true }));
        // The request goes out after commitOrder returns, so the test polls until its body shows
        // up.
        QTRY_VERIFY(!lastBody(s.f, u"PUT"_s, u"/api/Template/reorder"_s).isEmpty());
        // The body is a bare array of template ids in their new order, not of positions.
        QCOMPARE(QJsonDocument::fromJson(lastBody(s.f, u"PUT"_s, u"/api/Template/reorder"_s)).array(),
            (QJsonArray { 2, 3, 1 }));
    }

    // Flags belong to positions: after the store reloads without the first template, the tick
    // stays on the second position, now another template's.
    void deletingAboveKeepsTicksOnPositions()
    {
        TemplateScreen s;
        QCoro::waitFor(s.screen.addTemplateAt(1));
        s.f.backend.respond(u"DELETE"_s, u"/api/Template/1"_s, 204);
        // The reload answer decides what the list holds after the deletion, so it has to leave out
        // template 1 itself.
        s.f.backend.respond(
            u"GET"_s, u"/api/Template"_s, 200, templatesJson({ templateOf(2, u"B"_s), templateOf(3, u"C"_s) }));
        s.screen.deleteTemplateAt(0);
        QTRY_COMPARE(s.names(), (QStringList { u"B"_s, u"C"_s }));
        // The flags were { false, true, false } with the tick on "B"; now position 1 holds "C" and
        // is still ticked.
        QCOMPARE(s.screen.addedFlags(), (QList<bool> { false, true }));
    }

    // The conversion is static and needs no store. It copies name, notes, level, colour and step
    // texts, and leaves id, status, index and creation time unset, so the template's id 4 does not
    // leak into the task.
    void todoFromTemplate()
    {
        const TodoPtr todo = TodoTemplateState::todoFromTemplate(templateOf(4, u"Run"_s, { u"shoes"_s, u"  door"_s }));
        QCOMPARE(todo->name.value_or(QString()), u"Run"_s);
        QCOMPARE(todo->content.value_or(QString()), u"Run notes"_s);
        QCOMPARE(todo->level.value_or(-1), 2);
        QCOMPARE(todo->color.value_or(QString()), u"4283215696"_s);
        QVERIFY(!todo->id && !todo->status && !todo->index && !todo->createTime);
        QCOMPARE(todo->subtasks->size(), 2);
        QCOMPARE(todo->subtasks->at(1)->content.value_or(QString()), u"  door"_s);
        QVERIFY(!todo->subtasks->at(1)->isComplete);
        QVERIFY(!todo->subtasks->at(1)->id);
        // A template without steps yields no list at all, rather than an empty one.
        QVERIFY(!TodoTemplateState::todoFromTemplate(templateOf(5, u"x"_s))->subtasks);
    }

    // A new template starts grey at level 0; saving keeps an empty name and the indented step
    // lines as typed, drops the blank ones, and adds a flag for the new row.
    void newTemplateSaved()
    {
        TemplateScreen s(1);
        s.f.backend.respond(u"POST"_s, u"/api/Template"_s, 201);
        // -1 opens the sheet for a new template; zero and up edit the template at that position.
        s.screen.showTemplateDialog(-1);
        TemplateDialogState *dialog = s.screen.dialog();
        QVERIFY(dialog->isNew());
        // 4288585374 is 0xFF9E9E9E, an opaque grey, written as decimal text.
        QCOMPARE(dialog->colorText(), u"4288585374"_s);
        QCOMPARE(dialog->level(), 0);
        dialog->setName(QString());
        // Five lines, of which the empty one and the spaces-only one go. The other three keep
        // their leading and trailing whitespace.
        dialog->setSubtaskText(u"first\n\n   \n  indented\n\tlast "_s);
        dialog->setLevel(4);
        // Scripted before saving because the save makes the store reload, and the second template
        // then comes from this answer.
        s.f.backend.respond(
            u"GET"_s, u"/api/Template"_s, 200, templatesJson({ templateOf(1, u"A"_s), templateOf(2, QString()) }));
        s.screen.saveTemplateDialog();
        // Checked without waiting: the flag for the new row is there as soon as the save call
        // returns.
        QCOMPARE(s.screen.addedFlags().size(), 2);
        QTRY_COMPARE(s.f.templates->templates().size(), 2); // the store reloaded
        QTRY_VERIFY(!lastBody(s.f, u"POST"_s, u"/api/Template"_s).isEmpty());
        const QJsonObject sent = QJsonDocument::fromJson(lastBody(s.f, u"POST"_s, u"/api/Template"_s)).object();
        // The fallback "absent" separates a name sent as "" from a name left out of the body.
        QCOMPARE(sent.value(u"name"_s).toString(u"absent"_s), QString());
        QCOMPARE(sent.value(u"subtasks"_s).toArray(), (QJsonArray { u"first"_s, u"  indented"_s, u"\tlast "_s }));
        QCOMPARE(sent.value(u"level"_s).toInt(), 4);
        QCOMPARE(sent.value(u"color"_s).toString(), u"4288585374"_s);
        QVERIFY(!sent.contains(u"id"_s) || sent.value(u"id"_s).isNull());
    }

    // Editing fills the sheet from the template and updates that template by its id.
    void existingTemplateUpdated()
    {
        TemplateScreen s;
        // The path carries the id, 2, while the sheet below is opened by position, 1.
        s.f.backend.respond(u"PUT"_s, u"/api/Template/2"_s, 204);
        s.screen.showTemplateDialog(1);
        TemplateDialogState *dialog = s.screen.dialog();
        QVERIFY(!dialog->isNew());
        QCOMPARE(dialog->name(), u"B"_s);
        QCOMPARE(dialog->level(), 2);
        dialog->setContent(u"new notes"_s);
        TodoTemplate edited = templateOf(2, u"B"_s);
        edited.content = u"new notes"_s;
        s.f.backend.respond(
            u"GET"_s, u"/api/Template"_s, 200, templatesJson({ templateOf(1, u"A"_s), edited, templateOf(3, u"C"_s) }));
        s.screen.saveTemplateDialog();
        QTRY_COMPARE(s.f.templates->templates().at(1).content.value_or(QString()), u"new notes"_s);
        QTRY_VERIFY(!lastBody(s.f, u"PUT"_s, u"/api/Template/2"_s).isEmpty());
        QCOMPARE(QJsonDocument::fromJson(lastBody(s.f, u"PUT"_s, u"/api/Template/2"_s))
                     .object()
                     .value(u"content"_s)
                     .toString(),
            u"new notes"_s);
        // An edit adds no row, so the number of flags stays at three.
        QCOMPARE(s.screen.addedFlags().size(), 3);
    }

    // Texts are stored as typed, step lines untrimmed, so they are measured so.
    void aFieldOverItsCapBlocksSaving_data()
    {
        // Each row fills one field; an empty error means the text is accepted and saved.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString longStep = u"步骤太长（最多 1000 字）"_s;
        QTest::newRow("name of 1000") << u"name"_s << QString(1000, u'名') << QString();
        QTest::newRow("name of 1001") << u"name"_s << QString(1001, u'名') << u"名称太长（最多 1000 字）"_s;
        QTest::newRow("notes of 20000") << u"content"_s << QString(20000, u'x') << QString();
        QTest::newRow("notes of 20001") << u"content"_s << QString(20001, u'x') << u"备注太长（最多 20000 字）"_s;
        QTest::newRow("a step of 1000") << u"steps"_s << u"a\n"_s + QString(1000, u's') << QString();
        // One space plus 1000 letters is 1001 characters. The indent counts because it would be
        // stored.
        QTest::newRow("a step of 1000 and its indent") << u"steps"_s << u"a\n "_s + QString(1000, u's') << longStep;
        // 999 repeats and the final "s" make exactly 1000 steps; the blank lines between them are
        // dropped and do not count.
        QTest::newRow("1000 steps and blank lines") << u"steps"_s << u"s\n \n"_s.repeated(999) + u's' << QString();
        QTest::newRow("1001 steps") << u"steps"_s << u"s\n"_s.repeated(1000) + u's' << u"步骤太多（最多 1000 个）"_s;
    }
    void aFieldOverItsCapBlocksSaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, error);
        TemplateScreen s(1);
        s.f.backend.respond(u"PUT"_s, u"/api/Template/1"_s, 204);
        s.f.backend.respond(u"GET"_s, u"/api/Template"_s, 200, templatesJson({ templateOf(1, u"A"_s) }));
        // Position 0 exists, so a permitted save goes out as the PUT to id 1 scripted above.
        s.screen.showTemplateDialog(0);
        TemplateDialogState *dialog = s.screen.dialog();
        QVERIFY(dialog->withinLimits());
        if (field == u"name"_s)
            dialog->setName(text);
        else if (field == u"content"_s)
            dialog->setContent(text);
        else
            dialog->setSubtaskText(text);
        // Joining the three errors also proves that the two untouched fields report nothing.
        QCOMPARE(dialog->nameError() + dialog->contentError() + dialog->subtaskError(), error);
        QCOMPARE(dialog->withinLimits(), error.isEmpty());
        s.screen.saveTemplateDialog();
        QVERIFY(s.f.sendChanges());
        // Both sides are true when the text is over its cap: no body was sent, and there is an
        // error.
        QCOMPARE(lastBody(s.f, u"PUT"_s, u"/api/Template/1"_s).isEmpty(), !error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTodoTemplateState)
#include "test_todo_template_state.moc"
