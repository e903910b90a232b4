#include "features/menu/browser_state.h"
#include "features/tasks/todo_card.h"
#include "store_fixture.h"
#include "view_harness.h"

#include <QAbstractItemModelTester>
#include <QJSValue>
#include <QQuickStyle>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

using Format = CalendarPage::Format;
using Look = CalendarDayModel::Look;

// Takes only ISO dates such as 2024-05-01; other text gives an invalid QDate without any message.
QDate day(const char *iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Scans the rows of the page now shown. A date that is not on it yields Look::disabled, which is
// also a real look, so the warning in the log is what tells the two apart.
CalendarDayModel::Look lookOn(const BrowserState &state, QDate date)
{
    // The cast lets callers pass a const state; the model is only read through it.
    auto *days = const_cast<BrowserState &>(state).days();
    for (int row = 0; row < days->rowCount(); ++row)
        if (days->dayAt(row) == date)
            return days->lookAt(row);
    qWarning("%s is not on the page", qPrintable(date.toString(Qt::ISODate)));
    return Look::disabled;
}

// Delegates of a Repeater are visual children only.
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    // Preorder walk: a matching item comes before its own descendants, and siblings keep their
    // childItems() order, so value(0) at the callers is the first match in that order. A null root
    // gives an empty list.
    QList<QQuickItem *> found;
    if (!root)
        return found;
    if (root->objectName() == name)
        found.append(root);
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        found += itemsNamed(child, name);
    return found;
}

bool hasNotice(const QString &message)
{
    // Held in a local so that both iterators below belong to the same list.
    const auto notices = NoticeQueue::instance().pending();
    return std::any_of(notices.cbegin(), notices.cend(), [&](const NoticeQueue::Notice &n) {
        // Title, text and kind must all agree; the same message shown as another kind of notice
        // does not count.
        return n.title == u"提示"_s && n.message == message && n.kind == NoticeQueue::Kind::error;
    });
}

// Fixture clock: 2024-05-01 09:00 local (UTC+8). Task 5 finished at 20:30 UTC on 30 April, which
// is 04:30 on 1 May here; task 6 on 30 April local time.
const QByteArray kHistory = R"([
    {"id":5,"name":"🧹 打扫","completeTime":"2024-04-30T20:30:00Z","status":0},
    {"id":6,"name":"跑步","completeTime":"2024-04-30T10:00:00","status":0}
])";

} // namespace

/// The completed-task calendar: its pages and day cells, the selected day's tasks, and how it
/// loads the history.
class TestBrowser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Quick Controls takes its style when the first control is loaded, so it has to be set
    // before any test pushes a page.
    void initTestCase() { QQuickStyle::setStyle(u"Basic"_s); }

    void dayArrowsCarryOverMonthsAndTheCalendarFollows_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QDate>("to");
        QTest::newRow("1 March, leap year") << day("2024-03-01") << -1 << day("2024-02-29");
        QTest::newRow("1 March, common year") << day("2023-03-01") << -1 << day("2023-02-28");
        QTest::newRow("31 January") << day("2024-01-31") << 1 << day("2024-02-01");
        QTest::newRow("new year") << day("2023-12-31") << 1 << day("2024-01-01");
        // These two rows start on the ends of the selectable range, where an arrow must leave the
        // day unchanged instead of stepping out.
        QTest::newRow("first day of the range") << day("2016-10-01") << -1 << day("2016-10-01");
        QTest::newRow("last day of the range") << day("2099-09-09") << 1 << day("2099-09-09");
    }
    void dayArrowsCarryOverMonthsAndTheCalendarFollows()
    {
        QFETCH(QDate, from);
        QFETCH(int, direction);
        QFETCH(QDate, to);
        ScopedFakeClock clock(*DateTime::parse(u"2024-05-01T09:00:00"_s));
        // Each format gets a fresh state, so the second round cannot pass on a day or page left by
        // the first.
        for (const Format format : { Format::month, Format::week }) {
            BrowserState state;
            // Checks the model's signals and indexes on every change while it lives. Declared
            // after the state, it is destroyed before the model it watches.
            QAbstractItemModelTester tester(state.days());
            state.setFormat(format);
            state.selectDay(from);
            direction < 0 ? state.previousDay() : state.nextDay();
            QCOMPARE(state.selectedDay(), to);
            QCOMPARE(state.selectedDayText(), to.toString(u"yyyy-MM-dd"_s));
            QCOMPARE(state.focusedDay(), to);
            const CalendarPage page = state.days()->page();
            // Selecting a day is not enough: the page must have moved along. From 1 March back to
            // 29 February, for example, a month page that stayed on March would not have February
            // as its month.
            QVERIFY(page.first <= to && to <= page.last);
            QCOMPARE(lookOn(state, to), Look::selected);
        }
    }

    void pagesAreWholeWeeksFromMonday()
    {
        // Wednesday 1 May 2024.
        QCOMPARE(
            CalendarPage::of(Format::week, day("2024-05-01")), (CalendarPage { day("2024-04-29"), day("2024-05-05") }));
        // 1 May 2024 is a Wednesday, so the page reaches back to Monday 29 April; 31 May is a
        // Friday, so it runs on to Sunday 2 June.
        QCOMPARE(CalendarPage::of(Format::month, day("2024-05-17")),
            (CalendarPage { day("2024-04-29"), day("2024-06-02") }));
        // A month starting on Monday and ending on Sunday has no neighbouring days.
        QCOMPARE(CalendarPage::of(Format::month, day("2021-02-10")),
            (CalendarPage { day("2021-02-01"), day("2021-02-28") }));
        // Two weeks: both weeks of a page give the same page, and paging moves by whole pages.
        const CalendarPage two = CalendarPage::of(Format::twoWeeks, day("2024-05-01"));
        // The page is 14 days from a Monday, so first plus 10 days falls in its second week and
        // must lead back to the same page.
        QCOMPARE(two.dayCount(), 14);
        QCOMPARE(two.first.dayOfWeek(), int(Qt::Monday));
        QCOMPARE(CalendarPage::of(Format::twoWeeks, two.first.addDays(10)), two);
        // Only the first day of the next page is compared; which day inside that page step()
        // returns is left open.
        QCOMPARE(CalendarPage::of(Format::twoWeeks, CalendarPage::step(Format::twoWeeks, day("2024-05-01"), 1)).first,
            two.first.addDays(14));
        // A month page steps to the neighbouring month; nothing beyond the range.
        QCOMPARE(CalendarPage::step(Format::month, day("2024-03-31"), -1), day("2024-02-01"));
        // September 2016 lies wholly before the range, which begins on 1 October 2016. The date
        // comes back unchanged instead of being clamped to the first day.
        QCOMPARE(CalendarPage::step(Format::month, day("2016-10-20"), -1), day("2016-10-20"));
        // One week on would be 15 September 2099, past the last day, the 9th, so the date stays as
        // it was.
        QCOMPARE(CalendarPage::step(Format::week, day("2099-09-08"), 1), day("2099-09-08"));
    }

    void formatButtonShowsTheFormatATapSwitchesTo()
    {
        ScopedFakeClock clock(*DateTime::parse(u"2024-05-01T09:00:00"_s));
        BrowserState state;
        QAbstractItemModelTester tester(state.days());
        QCOMPARE(state.format(), Format::week);
        QStringList labels;
        // The label is read before the tap, so entry i names the format the tap then switches to:
        // month from week, two weeks from month, week from two weeks. After three taps the circle
        // is closed.
        for (int i = 0; i < 3; ++i) {
            labels << state.formatButtonText();
            state.cycleFormat();
        }
        QCOMPARE(labels, (QStringList { u"月"_s, u"两周"_s, u"周"_s }));
        QCOMPARE(state.format(), Format::week);
        state.showMonth();
        // The page for May 2024 has five whole weeks, 29 April to 2 June, hence 35 rows.
        QCOMPARE(state.days()->rowCount(), 35);
        state.showWeek();
        QCOMPARE(state.days()->rowCount(), 7);
    }

    void cellLooksTakeTheFirstMatchingRule_data()
    {
        QTest::addColumn<QDate>("cell");
        QTest::addColumn<int>("format");
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<int>("look");
        // Today is 1 May 2024, the month shown is May, tasks were completed on 30 April and 3 May.
        const int month = int(Format::month);
        const int week = int(Format::week);
        // The cell is selected as well, so this row shows that the range check comes before the
        // selection.
        QTest::newRow("before the range") << day("2016-09-30") << week << day("2016-09-30") << int(Look::disabled);
        // Both today and selected: the selection wins.
        QTest::newRow("selected today") << day("2024-05-01") << month << day("2024-05-01") << int(Look::selected);
        QTest::newRow("today") << day("2024-05-01") << month << day("2024-05-03") << int(Look::today);
        // Selection also comes before the neighbouring-month rule, which the next row shows for
        // the same cell once another day is selected.
        QTest::newRow("selected in a neighbouring month")
            << day("2024-04-30") << month << day("2024-04-30") << int(Look::selected);
        QTest::newRow("neighbouring month") << day("2024-04-30") << month << day("2024-05-03") << int(Look::outside);
        // The same cell and selection as the row above, but in week format the month does not
        // matter, so the completed tasks of 30 April decide.
        QTest::newRow("other month in week view")
            << day("2024-04-30") << week << day("2024-05-03") << int(Look::active);
        QTest::newRow("with tasks") << day("2024-05-03") << month << day("2024-05-20") << int(Look::active);
        QTest::newRow("without tasks") << day("2024-05-04") << month << day("2024-05-20") << int(Look::faint);
    }
    void cellLooksTakeTheFirstMatchingRule()
    {
        QFETCH(QDate, cell);
        QFETCH(int, format);
        QFETCH(QDate, selected);
        QFETCH(int, look);
        CalendarDayModel::Inputs inputs;
        inputs.format = Format(format);
        // Sets the month shown to May. No row uses the 10th as its cell or selection, so it cannot
        // affect a result in another way.
        inputs.focused = day("2024-05-10");
        inputs.selected = selected;
        inputs.today = day("2024-05-01");
        inputs.daysWithTasks = { day("2024-04-30"), day("2024-05-03") };
        // lookOf() gets everything through Inputs, so neither a fake clock nor a store is needed
        // here.
        QCOMPARE(int(CalendarDayModel::lookOf(cell, inputs)), look);
    }

    void historyIsListedUnderLocalDays()
    {
        StoreFixture f;
        f.signIn();
        f.backend.respond(u"GET"_s, u"/FocusItem"_s, 200, kHistory);
        BrowserState state;
        QAbstractItemModelTester tester(state.days());
        // A new state counts as loading even before it has a store, so the wait below cannot pass
        // before the history was dealt with.
        QVERIFY(state.loading());
        state.setStore(f.todos);
        QTRY_VERIFY(!state.loading());
        QCOMPARE(state.selectedDay(), day("2024-05-01"));
        QCOMPARE(state.dayTodos()->rowCount(), 1);
        QCOMPARE(*state.dayTodos()->at(0)->id, 5);
        // The shared record keeps its UTC time.
        QVERIFY(state.dayTodos()->at(0)->completeTime->isUtc());
        // 30 April and 2 May are in the week of the selected 1 May, so both are on the page
        // without paging.
        QCOMPARE(lookOn(state, day("2024-04-30")), Look::active);
        QCOMPARE(lookOn(state, day("2024-05-02")), Look::faint);
        state.previousDay();
        QCOMPARE(state.dayTodos()->rowCount(), 1);
        QCOMPARE(*state.dayTodos()->at(0)->id, 6);
        // Now on 29 April, a day without completed tasks: the list must empty and not keep the one
        // from the 30th.
        state.previousDay();
        QCOMPARE(state.dayTodos()->rowCount(), 0);
        // Fetched once per opening.
        state.setStore(nullptr);
        state.setStore(f.todos);
        // Gives an unwanted second request time to reach the backend before the count. The path is
        // compared whole, so longer routes under /FocusItem do not count.
        QTest::qWait(50);
        QCOMPARE(int(std::count_if(f.backend.requests().cbegin(), f.backend.requests().cend(),
                     [](const auto &r) { return r.path == u"/FocusItem"_s; })),
            1);
    }

    void historyWithoutAnAnswerShowsAnEmptyCalendar_data()
    {
        QTest::addColumn<bool>("reachable");
        // Both rows must end with an empty calendar; they differ in whether the user is told. A
        // refusal by the server stays silent, a failed connection raises the network notice.
        QTest::newRow("refused") << true;
        QTest::newRow("no connection") << false;
    }
    void historyWithoutAnAnswerShowsAnEmptyCalendar()
    {
        QFETCH(bool, reachable);
        StoreFixture f;
        f.backend.respond(u"GET"_s, u"/FocusItem"_s, 500);
        // Redirects the request to a port where no backend listens, so the scripted 500 plays no
        // part in this row.
        if (!reachable)
            GlobalConfig::instance().setBackendUrl(u"http://127.0.0.1:1"_s);
        // A network notice left by an earlier test would satisfy hasNotice() below.
        NoticeQueue::instance().clear();
        BrowserState state;
        state.setStore(f.todos);
        QTRY_VERIFY(!state.loading());
        QCOMPARE(state.dayTodos()->rowCount(), 0);
        QCOMPARE(lookOn(state, day("2024-04-30")), Look::faint);
        QCOMPARE(hasNotice(u"网络连接失败"_s), !reachable);
        NoticeQueue::instance().clear();
    }

    void markingADaysOnlyTaskNotCompletedEmptiesIt()
    {
        StoreFixture f;
        f.signIn();
        TodoCard::instance().setStores(f.todos, f.templates);
        f.backend.respond(u"GET"_s, u"/FocusItem"_s, 200, kHistory);
        f.backend.respond(u"PUT"_s, u"/FocusItem/6"_s, 204);
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson());
        ViewHarness h("Item {}");
        QQuickItem *page = h.push(u"Browser"_s);
        auto *state = h.find<BrowserState>(page);
        QVERIFY(state);
        QTRY_VERIFY(!state->loading());
        state->previousDay(); // 30 April: task 6 alone
        QTRY_COMPARE(itemsNamed(page, u"browserDayRow"_s).size(), 1);
        // value(0) gives null for an empty list, so a missing card fails at the check below
        // instead of reading out of range.
        QQuickItem *card = itemsNamed(page, u"todoListItem"_s).value(0);
        QVERIFY(card);
        // The page's own callback is passed on with the card's own task, so the toggle informs
        // this page as it would from the card.
        const QJSValue callback = card->property("changeCallback").value<QJSValue>();
        QVERIFY(callback.isCallable());
        TodoCard::instance().toggleTodoCompletion(card->property("todo"), callback);
        // Checked before sendChanges() is called: the day must empty without the test pushing the
        // change out first.
        QTRY_COMPARE(state->dayTodos()->rowCount(), 0);
        QVERIFY(f.sendChanges());
        QVERIFY(std::any_of(f.backend.requests().cbegin(), f.backend.requests().cend(),
            [](const auto &r) { return r.method == u"PUT"_s && r.path == u"/FocusItem/6"_s; }));
        QVERIFY(ViewHarness::item(page, "browserEmptyDay")->isVisible());
        // Moving to 1 May keeps 30 April on the page, so its cell can be read unselected. Having
        // lost its only task, it is faint instead of active.
        state->selectDay(day("2024-05-01"));
        QCOMPARE(lookOn(*state, day("2024-04-30")), Look::faint);
        QCOMPARE(state->dayTodos()->rowCount(), 1); // the other day keeps its task
        TodoCard::instance().setStores(nullptr, nullptr);
    }

    void topBarArrowsAndCellsAnswerClicks()
    {
        StoreFixture f;
        f.signIn();
        f.backend.respond(u"GET"_s, u"/FocusItem"_s, 200, kHistory);
        ViewHarness h("Item {}");
        // Makes the root item follow the window, so the page is laid out at 420 by 820 and the
        // clicked points lie inside it.
        h.view->setResizeMode(QQuickView::SizeRootObjectToView);
        h.view->resize(420, 820);
        QQuickItem *page = h.push(u"Browser"_s);
        auto *state = h.find<BrowserState>(page);
        QTRY_VERIFY(!state->loading());
        // QVERIFY returns from this lambda only. A missing item marks the test as failed, but the
        // lines after the call still run.
        const auto click = [&](const QString &name) {
            QQuickItem *item = itemsNamed(page, name).value(0);
            QVERIFY(item);
            // The centre of the item in scene coordinates, which are the window's coordinates that
            // mouseClick() expects.
            QTest::mouseClick(h.view.get(), Qt::LeftButton, {},
                item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        };
        click(u"browserPreviousDay"_s);
        QTRY_COMPARE(state->selectedDay(), day("2024-04-30"));
        // 29 April is the Monday of the week that holds the 30th, so its cell exists without
        // paging first.
        click(u"calendarDay_2024-04-29"_s);
        QTRY_COMPARE(state->selectedDay(), day("2024-04-29"));
        // The root and the calendar page: neither click has opened or closed a screen.
        QCOMPARE(h.depth(), 2);
    }

    void leavingWhileWorkRunsIsHarmless()
    {
        StoreFixture f;
        f.signIn();
        TodoCard::instance().setStores(f.todos, f.templates);
        f.backend.respond(u"GET"_s, u"/FocusItem"_s, 200, kHistory);
        // The 300 ms delay keeps this answer outstanding while the page is popped below.
        f.backend.respond(u"PUT"_s, u"/FocusItem/5"_s, 204, {}, 300);
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson());
        ViewHarness h("Item {}");
        QQuickItem *page = h.push(u"Browser"_s);
        auto *state = h.find<BrowserState>(page);
        QTRY_VERIFY(!state->loading());
        QTRY_VERIFY(!itemsNamed(page, u"todoListItem"_s).isEmpty());
        QQuickItem *card = itemsNamed(page, u"todoListItem"_s).constFirst();
        TodoCard::instance().toggleTodoCompletion(
            card->property("todo"), card->property("changeCallback").value<QJSValue>());
        Navigator::instance().pop();
        h.settle();
        QTRY_COMPARE(h.depth(), 1);
        // The card's answer arrives after the screen has gone.
        QTRY_VERIFY(std::any_of(f.backend.requests().cbegin(), f.backend.requests().cend(),
            [](const auto &r) { return r.path == u"/FocusItem/5"_s; }));
        // Longer than the 300 ms delay, so the late answer has been delivered while the page and
        // its callback are gone.
        QTest::qWait(400);

        // A history that answers after the screen has gone.
        f.backend.respond(u"GET"_s, u"/FocusItem"_s, 200, kHistory, 300);
        // The QPointer turns null when the page is destroyed, which is how the test knows that the
        // screen has really gone.
        QPointer<QQuickItem> second = h.push(u"Browser"_s);
        Navigator::instance().pop();
        h.settle();
        QTRY_VERIFY(!second);
        QTest::qWait(400);
        // A load cut short by leaving the page must not be reported as a network failure.
        QVERIFY(!hasNotice(u"网络连接失败"_s));
        TodoCard::instance().setStores(nullptr, nullptr);
    }
};

QTEST_MAIN(TestBrowser)
#include "test_browser.moc"
