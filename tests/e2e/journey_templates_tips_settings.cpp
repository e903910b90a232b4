/*
 * Walks one signed-in user through templates, tips and settings, going back to the home screen
 * each time to see the effect there. Qt Test runs the slots in the order they are declared, and
 * they share one window: the first launches it and signs in, and each later one starts on the tab
 * where the one before ended. Reordering them, or running a later one alone, would leave it
 * without the window it needs. What the window shows is read from the item tree, and the points
 * from the server's snapshot.
 */
#include "journey.h"
#include "notices/notice_queue.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

/// The management screens of the more page, each seen where it takes effect: templates added all
/// at once show in the task list, a tip written in the editor is the start page's banner until
/// acknowledged, and a dashboard switch changes the start page at once.
class JourneyTemplatesTipsSettings : public QObject
{
    Q_OBJECT

    Journey j { u"templates_tips_settings"_s };

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(j.setUp(), qPrintable(j.failure()));
        QVERIFY(!j.signUp(u"mei"_s, u"s3cret-pw"_s).isEmpty());
    }

    void templatesAddedAllAreListed()
    {
        STEP(launch());
        STEP(signIn(u"mei"_s));
        STEP(openTab(u"more"_s));
        STEP(click(u"menuEntry_templates"_s));
        STEP(waitForScreen(u"todoTemplateView"_s));
        STEP(waitForItem(u"templateEmptyState"_s));
        const QStringList names { u"📚 读书"_s, u"🧘 冥想"_s };
        // The sheet has to be gone before the next round, since the next click is on the button of
        // the screen beneath it.
        for (const QString &name : names) {
            STEP(click(u"templateAddButton"_s));
            STEP(type(u"templateName"_s, name));
            STEP(click(u"templateSave"_s));
            STEP(waitForGone(u"templateEditSheet"_s));
        }
        // Rows are numbered from 0, so row 1 appears once both templates are listed.
        STEP(waitForItem(u"templateRow_1"_s));
        j.shot(u"templates"_s);

        STEP(click(u"templateAddAll"_s));
        STEP(waitUntil([&] { return j.findAll(u"templateTick"_s).size() == 2; }, u"both templates marked added"_s));
        STEP(waitForText(u"noticeMessage"_s, u"已添加2个任务"_s));
        j.shot(u"added-all"_s);
        // The notice's popup lies over the top bar until it has slid all the way out.
        STEP(waitUntil(
            [] { return NoticeQueue::instance().phase() == NoticeQueue::Phase::hidden; }, u"the notice to leave"_s));

        STEP(click(u"todoTemplateViewBack"_s));
        STEP(waitForScreen(u"homeView"_s));
        STEP(openTab(u"tasks"_s));
        // Polled, because the list may fill after its tab has opened; both names have to be there
        // in the same look.
        STEP(waitUntil([&] { return shownTaskNames().contains(names.at(0)) && shownTaskNames().contains(names.at(1)); },
            u"the templates' tasks in the list"_s));
        j.shot(u"task-list"_s);
    }

    void tipShowsInTheBannerUntilAcknowledged()
    {
        STEP(openTab(u"more"_s));
        STEP(click(u"menuEntry_tips"_s));
        STEP(waitForScreen(u"tipEditView"_s));
        STEP(click(u"tipAddButton"_s));
        STEP(type(u"tipContentField"_s, u"先做最难的那件事"_s));
        STEP(type(u"tipConfirmationField"_s, u"记住了"_s));
        STEP(click(u"tipSave"_s));
        STEP(waitForGone(u"tipEditSheet"_s));
        STEP(waitForItem(u"tipCard_0"_s));
        j.shot(u"tip-written"_s);

        STEP(click(u"tipEditBack"_s));
        STEP(waitForScreen(u"homeView"_s));
        STEP(openTab(u"start"_s));
        STEP(waitForText(u"tipsViewContent"_s, u"先做最难的那件事"_s));
        QCOMPARE(j.textOf(u"tipsViewAcknowledgeLabel"_s), u"记住了"_s);
        j.shot(u"banner"_s);

        // Read before the click, so that the rise can be told from points the user already had.
        // The check for 0 or more rules out the -1 that points() gives when the snapshot has no
        // such number.
        const qint64 before = points();
        QVERIFY(before >= 0);
        STEP(click(u"tipsViewAcknowledge"_s));
        STEP(waitForGone(u"tipsViewContent"_s));
        // The banner can go before the server has booked the points, hence a second wait on the
        // server's own number.
        STEP(waitUntil([&] { return points() > before; }, u"the acknowledgement's points on the server"_s));
        j.shot(u"acknowledged"_s);
    }

    void dashboardSwitchTakesEffectAtOnce()
    {
        // The grid has to be there first, or its absence at the end would prove nothing about the
        // switch.
        STEP(waitForItem(u"timeGrid"_s));
        STEP(openTab(u"more"_s));
        STEP(click(u"menuEntry_settings"_s));
        STEP(waitForScreen(u"settingView"_s));
        STEP(click(u"switchShowTimer"_s));
        STEP(waitUntil([&] { return !j.find(u"switchShowTimer"_s)->property("checked").toBool(); },
            u"the time tool switched off"_s));
        j.shot(u"setting-off"_s);

        STEP(click(u"settingBack"_s));
        STEP(waitForScreen(u"homeView"_s));
        STEP(openTab(u"start"_s));
        // The window was not restarted in between, so the grid's going shows that the switch works
        // on the running start page.
        STEP(waitForGone(u"timeGrid"_s));
        j.shot(u"dashboard-without-time"_s);
    }

private:
    /// The names of the task rows shown in the list (delegates hang in the item tree only).
    QStringList shownTaskNames() const
    {
        QStringList names;
        // A walk over the item tree with a stack of items still to visit. Taking from the end
        // visits later children first, so the names do not come in screen order and callers should
        // only test what the list contains.
        QList<QQuickItem *> pending { j.window()->contentItem() };
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeLast();
            // Skipping a hidden item leaves out its whole subtree too, so rows on a tab that is
            // not shown are not counted.
            if (!item->isVisible())
                continue;
            if (item->objectName().startsWith(u"taskRow_"_s))
                names.append(item->property("name").toString());
            pending.append(item->childItems());
        }
        return names;
    }

    qint64 points()
    {
        // Asks the server on each call, so it can be polled; -1 stands for a snapshot without
        // points.
        return j.snapshot(u"mei"_s, u"s3cret-pw"_s).value(u"user"_s).toObject().value(u"points"_s).toInteger(-1);
    }
};

QTEST_MAIN(JourneyTemplatesTipsSettings)
#include "journey_templates_tips_settings.moc"
