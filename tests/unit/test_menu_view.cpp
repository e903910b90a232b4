/*
 * Drives the more menu in a real window against a fake backend and reads the outcome from the
 * items, the notice queue, the launcher and the recorded requests. A MenuFixture prepares each
 * case: fake services and settings go in before the page is created, and its destructor ends a
 * running check and resets the settings. That matters because UpdateCheck, GlobalConfig, Navigator
 * and NoticeQueue are shared by the whole process. Time limits are tested by moving the fixture's
 * clock, while short real waits let the event loop run.
 */
#include "features/menu/menu_view_state.h"
#include "features/menu/update_check.h"
#include "platform/package_info_service.h"
#include "platform/url_launcher_service.h"
#include "store_fixture.h"
#include "view_harness.h"

#include <QQuickStyle>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// Lets a test choose the running version; an empty string plays the part of a version that cannot
// be read.
class FakePackageInfo : public PackageInfoService
{
public:
    explicit FakePackageInfo(QString version)
        : m_version(std::move(version))
    { }
    QString appName() const override { return u"quendra"_s; }
    QString packageName() const override { return u"quendra"_s; }
    QString version() const override { return m_version; }
    QString buildNumber() const override { return u"1"_s; }

private:
    QString m_version;
};

// Notes the addresses it is asked to open and reports success, so a test can check them without a
// browser starting.
class FakeUrlLauncher : public UrlLauncherService
{
public:
    QList<QUrl> opened;
    QCoro::Task<bool> launch(const QUrl &url) override
    {
        opened.append(url);
        co_return true;
    }
};

// Repeater delegates are visual children only; a popup's items hang below its content item.
QQuickItem *findNamed(QObject *root, const QString &name)
{
    // Null gives null, so the result of another lookup, such as updateDialog(), can be passed on
    // unchecked.
    if (!root)
        return nullptr;
    auto *item = qobject_cast<QQuickItem *>(root);
    if (item && item->objectName() == name)
        return item;
    // Collects object children, visual children and the content item. An object may turn up
    // through more than one of these routes; that costs a repeated visit but does not change the
    // result.
    QList<QObject *> next = root->children();
    if (item) {
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            next.append(child);
    }
    // An object without this property gives an invalid variant, whose value is a null pointer, and
    // nothing is added.
    if (auto *content = root->property("contentItem").value<QQuickItem *>())
        next.append(content);
    for (QObject *child : std::as_const(next)) {
        // An object that lists itself would otherwise send the recursion round for ever.
        if (child == root)
            continue;
        if (QQuickItem *found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

// Title, text and kind must all match, so an error shown as a success does not count.
bool hasNotice(const QString &message, NoticeQueue::Kind kind)
{
    const auto notices = NoticeQueue::instance().pending();
    return std::any_of(notices.cbegin(), notices.cend(),
        [&](const NoticeQueue::Notice &n) { return n.title == u"提示"_s && n.message == message && n.kind == kind; });
}

// Counts by path alone, whatever the method or the answer was.
int requestsTo(const FakeBackend &backend, const QString &path)
{
    const auto sent = backend.requests();
    return int(std::count_if(sent.cbegin(), sent.cend(), [&](const auto &r) { return r.path == path; }));
}

// Looked up anew on each call, because the dialog exists only between opening and closing. Null
// also when there is no overlay layer.
QObject *updateDialog()
{
    QQuickItem *layer = Navigator::instance().overlayLayer();
    return layer ? layer->findChild<QObject *>(u"updateDialog"_s) : nullptr;
}

/// The more menu in a window, signed in, on a running version and with update addresses.
struct MenuFixture
{
    // The order of the members matters: they are destroyed from last to first, so the harness and
    // its page go before the services and the backend they use.
    StoreFixture stores;
    FakePackageInfo packageInfo;
    FakeUrlLauncher launcher;
    std::unique_ptr<ViewHarness> harness;
    // Found in the current page and not owned here, so it is no longer valid once that page is
    // gone.
    MenuViewState *state = nullptr;

    // The word "backend" stands for the fake backend's own address, which is known only once
    // stores exists. Anything else is taken as it is, so an empty string means no version address.
    explicit MenuFixture(const QString &version = u"1.2.0"_s, const QString &versionUrl = u"backend"_s)
        : packageInfo(version)
    {
        // Registered ahead of the harness, so the page already meets the fakes when it is created
        // and shows its version.
        PlatformRegistry::instance().registerService(channel::packageInfo, &packageInfo);
        PlatformRegistry::instance().registerService(channel::urlLauncher, &launcher);
        InstallationSettings settings;
        settings.versionUrl = versionUrl == u"backend"_s ? stores.backend.url() + u"/version"_s : versionUrl;
        settings.downloadUrl = u"https://example.invalid/download"_s;
        GlobalConfig::instance().setSettings(settings);
        GlobalConfig::instance().setBackendUrl(stores.backend.url());
        stores.signIn();
        harness = std::make_unique<ViewHarness>("MenuView {}");
        // Taps land where the entries are drawn: the screens fill a phone-sized window.
        harness->view->setResizeMode(QQuickView::SizeRootObjectToView);
        harness->view->resize(420, 820);
        harness->settle();
        state = ViewHarness::find<MenuViewState>(harness->currentPage());
    }
    ~MenuFixture()
    {
        // A check still waiting would otherwise report into the next fixture. This body runs
        // before the members are destroyed, so the backend is still there.
        UpdateCheck::instance().cancel();
        GlobalConfig::instance().setSettings({});
    }

    // A real click in the middle of item.
    void click(QQuickItem *item) const
    {
        QVERIFY(item && item->isVisible());
        // Item coordinates are relative to the item, while the click needs a place in the window.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(harness->view.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    // Runs the entry's button as a tap does.
    void tap(const char *entry) const
    {
        QQuickItem *item = findNamed(harness->currentPage(), QString::fromLatin1(entry));
        QVERIFY(item);
        // Calls the QML function by name, so it works wherever the entry lies in the window.
        // Whether a pointer can reach an item is what click() tests.
        QVERIFY(QMetaObject::invokeMethod(item, "_tap"));
    }
};

} // namespace

/// The more menu: its entries' screens, the running version and the update check.
class TestMenuView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Quick Controls takes its style when first loaded, so it has to be set before the first
    // fixture creates a page.
    void initTestCase() { QQuickStyle::setStyle(u"Basic"_s); }

    void versionSubtitleFollowsThePackageVersion()
    {
        {
            // The braces end this fixture before the next begins; two at once would overwrite each
            // other's services and settings.
            MenuFixture f(u"1.2.0"_s);
            QVERIFY(f.state);
            auto *subtitle = findNamed(f.harness->currentPage(), u"menuSubtitle_update"_s);
            QCOMPARE(subtitle->property("text").toString(), u"当前版本 1.2.0"_s);
        }
        {
            // An unreadable version: still reading, and a check offers the update anyway.
            MenuFixture f { QString() };
            f.stores.backend.respond(u"GET"_s, u"/version"_s, 200, "1.2.0\n");
            auto *subtitle = findNamed(f.harness->currentPage(), u"menuSubtitle_update"_s);
            QCOMPARE(subtitle->property("text").toString(), u"正在读取版本..."_s);
            f.tap("menuEntry_update");
            QTRY_VERIFY(updateDialog());
            QCOMPARE(updateDialog()->property("currentVersion").toString(), QString());
        }
    }

    void checkAnswersWithNoticeOrDialog_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // This column also picks the branch in the test: with an empty notice the kind is not
        // read, which is why those rows put 0.
        QTest::addColumn<QString>("notice"); // "" when the dialog opens
        QTest::addColumn<int>("kind");
        const int error = int(NoticeQueue::Kind::error);
        QTest::newRow("equal with a final line break")
            << u"1.2.0"_s << 200 << QByteArray("1.2.0\n") << u"已是最新版本"_s << int(NoticeQueue::Kind::success);
        // Whitespace on both sides is dropped before comparing, so this body equals "1.2.0".
        QTest::newRow("equal within blanks") << u"1.2.0"_s << 200 << QByteArray(" \t1.2.0\r\n\n") << u"已是最新版本"_s
                                             << int(NoticeQueue::Kind::success);
        QTest::newRow("newer published") << u"1.2.0"_s << 200 << QByteArray("1.3.0\n") << QString() << 0;
        // Difference decides, not order: a published 1.2.0 is offered to a running 1.3.0 as well.
        QTest::newRow("older published") << u"1.3.0"_s << 200 << QByteArray("1.2.0") << QString() << 0;
        QTest::newRow("no numeric reading") << u"1.2.0"_s << 200 << QByteArray("1.2.0.0") << QString() << 0;
        // The body equals the running version, yet the status comes first and the answer is a
        // failure.
        QTest::newRow("not found") << u"1.2.0"_s << 404 << QByteArray("1.2.0") << u"检查更新失败，请稍后重试"_s
                                   << error;
        QTest::newRow("server error") << u"1.2.0"_s << 500 << QByteArray() << u"检查更新失败，请稍后重试"_s << error;
    }
    void checkAnswersWithNoticeOrDialog()
    {
        QFETCH(QString, running);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, notice);
        QFETCH(int, kind);
        MenuFixture f(running);
        f.stores.backend.respond(u"GET"_s, u"/version"_s, status, body);
        // Connected before the tap, so that an offer cannot slip past unseen.
        QSignalSpy offered(&UpdateCheck::instance(), &UpdateCheck::updateOffered);
        f.tap("menuEntry_update");
        QTRY_COMPARE(requestsTo(f.stores.backend, u"/version"_s), 1);
        // Sent bare: no token, no other headers of ours.
        QVERIFY(!f.stores.backend.last().hasHeader("Authorization"));
        if (notice.isEmpty()) {
            QTRY_COMPARE(offered.count(), 1);
            QObject *dialog = updateDialog();
            QVERIFY(dialog);
            QQuickItem *text = findNamed(dialog, u"updateDialogBody"_s);
            QVERIFY(text);
            // For the row with "1.3.0\n" this expects 1.2.0 on the first line and 1.3.0 on the
            // second, with the line break of the body gone.
            QCOMPARE(text->property("text").toString(),
                u"当前版本: "_s + running + u"\n最新版本: "_s + QString::fromUtf8(body).trimmed());
            QVERIFY(NoticeQueue::instance().pending().isEmpty());
        } else {
            QTRY_VERIFY(hasNotice(notice, NoticeQueue::Kind(kind)));
            // Checked after the notice has arrived; earlier, the lack of an offer would prove
            // nothing.
            QCOMPARE(offered.count(), 0);
            QVERIFY(!updateDialog());
        }
    }

    void unreachableOrSilentServerIsANetworkFailure()
    {
        {
            // A loopback port with no listener expected, so the connection fails without any
            // outside network.
            MenuFixture f(u"1.2.0"_s, u"http://127.0.0.1:1/version"_s);
            f.state->checkVersion();
            QTRY_VERIFY(hasNotice(u"检查更新失败，请检查网络连接"_s, NoticeQueue::Kind::error));
        }
        {
            MenuFixture f;
            // The request arrives and is counted, but no answer follows, so only the time limit
            // can end the check.
            f.stores.backend.respond(u"GET"_s, u"/version"_s, 200, "1.2.0", 0, FakeBackend::Fault::silent);
            f.state->checkVersion();
            QTRY_COMPARE(requestsTo(f.stores.backend, u"/version"_s), 1);
            // Stops one millisecond short of the limit, where the check must still be running; the
            // single step further down then reaches it exactly.
            f.stores.clock.advance(UpdateCheck::kTimeoutMs - 1);
            // Moving the clock delivers no events by itself. This wait gives a notice that came
            // too early the chance to show up.
            QTest::qWait(50);
            QVERIFY(NoticeQueue::instance().pending().isEmpty());
            QVERIFY(UpdateCheck::instance().checking());
            f.stores.clock.advance(1);
            QTRY_VERIFY(hasNotice(u"检查更新失败，请检查网络连接"_s, NoticeQueue::Kind::error));
            QVERIFY(!UpdateCheck::instance().checking());
        }
        {
            // Cut off in the middle of the answer.
            MenuFixture f;
            // The status is 200 and the version a newer one, but an incomplete answer must count
            // as a network failure and offer nothing.
            f.stores.backend.respond(u"GET"_s, u"/version"_s, 200, "1.3.0\n", 0, FakeBackend::Fault::cutShort);
            f.state->checkVersion();
            QTRY_VERIFY(hasNotice(u"检查更新失败，请检查网络连接"_s, NoticeQueue::Kind::error));
            QVERIFY(!updateDialog());
        }
    }

    // The row says it is waiting and offers a way out; cancelled, the check ends without a word,
    // and a tap while it waits starts no second one.
    void aWaitingCheckShowsOnTheRowAndCanBeCancelled()
    {
        MenuFixture f;
        f.stores.backend.respond(u"GET"_s, u"/version"_s, 200, "1.3.0", 0, FakeBackend::Fault::silent);
        QQuickItem *page = f.harness->currentPage();
        // Kept for the whole test: the same item must change its text to the waiting message and
        // back.
        auto *subtitle = findNamed(page, u"menuSubtitle_update"_s);
        QCOMPARE(subtitle->property("text").toString(), u"当前版本 1.2.0"_s);
        f.tap("menuEntry_update");
        QTRY_COMPARE(requestsTo(f.stores.backend, u"/version"_s), 1);
        QVERIFY(UpdateCheck::instance().checking());
        QCOMPARE(subtitle->property("text").toString(), u"正在检查…"_s);
        QVERIFY(findNamed(page, u"updateCheckSpinner"_s)->isVisible());
        // The second tap falls into the running check. After the wait the count must still be 1,
        // since a second request would need a moment to arrive.
        f.tap("menuEntry_update");
        QTest::qWait(50);
        QCOMPARE(requestsTo(f.stores.backend, u"/version"_s), 1);

        // A real click, so the cancel button must be visible and reachable at its place and not
        // merely exist.
        f.click(findNamed(page, u"updateCheckCancel"_s));
        // No waiting here: cancelling has to take effect within the click.
        QVERIFY(!UpdateCheck::instance().checking());
        QCOMPARE(subtitle->property("text").toString(), u"当前版本 1.2.0"_s);
        QVERIFY(!findNamed(page, u"updateCheckSpinner"_s)->isVisible());
        // Lets the full time limit pass. Had the cancelled check kept its timer, the network
        // failure would be reported now.
        f.stores.clock.advance(UpdateCheck::kTimeoutMs);
        QTest::qWait(50);
        QVERIFY(NoticeQueue::instance().pending().isEmpty());
        QVERIFY(!updateDialog());

        // A new check after the cancelled one is answered as usual.
        f.stores.backend.respond(u"GET"_s, u"/version"_s, 200, "1.2.0");
        f.tap("menuEntry_update");
        QTRY_VERIFY(hasNotice(u"已是最新版本"_s, NoticeQueue::Kind::success));
        QVERIFY(!UpdateCheck::instance().checking());
    }

    void withoutAVersionAddressTheCheckSaysSoAndTheDetailsWhereToSetIt()
    {
        MenuFixture f(u"1.2.0"_s, QString());
        f.tap("menuEntry_update");
        // Read straight after the tap, as this answer depends on no reply from a server.
        QCOMPARE(NoticeQueue::instance().pending().size(), 1);
        const NoticeQueue::Notice notice = NoticeQueue::instance().pending().constFirst();
        QCOMPARE(notice.kind, NoticeQueue::Kind::information);
        QCOMPARE(notice.message, u"未设置更新地址"_s);
        QTest::qWait(50);
        QCOMPARE(requestsTo(f.stores.backend, u"/version"_s), 0);

        QQuickItem *page = f.harness->currentPage();
        QQuickItem *hint = findNamed(page, u"updateCheckHint"_s);
        // Must exist and be hidden beforehand, or its being visible later would not show that the
        // click opened it.
        QVERIFY(hint && !hint->isVisible());
        QQuickItem *details = findNamed(page, u"updateCheckDetails"_s);
        QVERIFY(details && details->isVisible());
        QCOMPARE(details->property("text").toString(), u"详情"_s);
        f.click(details);
        QVERIFY(hint->isVisible());
        QCOMPARE(NoticeQueue::instance().pending().size(), 1); // no second check
        QVERIFY(hint->property("text").toString().contains(u"QUENDRA_VERSION_URL"_s));
    }

    void updateDialogOpensTheDownloadPageOrCloses()
    {
        // Each button gets a fixture of its own, so the launcher's list starts empty both times.
        for (const char *button : { "updateNow", "updateLater" }) {
            MenuFixture f;
            f.stores.backend.respond(u"GET"_s, u"/version"_s, 200, "2.0.0");
            f.state->checkVersion();
            QTRY_VERIFY(updateDialog());
            f.harness->settle();
            // A popup is "opened" only when its enter transition is over, so the tap does not meet
            // a dialog still on its way in.
            QTRY_VERIFY(updateDialog()->property("opened").toBool());
            QQuickItem *action = findNamed(updateDialog(), QString::fromLatin1(button));
            QVERIFY(action);
            QVERIFY(QMetaObject::invokeMethod(action, "_tap"));
            QTRY_VERIFY(!updateDialog());
            // The download page is expected exactly once for the first button and not at all for
            // the second; both close the dialog.
            const QList<QUrl> expected = qstrcmp(button, "updateNow") == 0
                ? QList<QUrl> { QUrl(u"https://example.invalid/download"_s) }
                : QList<QUrl> {};
            QCOMPARE(f.launcher.opened, expected);
        }
    }

    void entriesOpenTheirScreensByName()
    {
        MenuFixture f;
        f.tap("menuEntry_profile");
        // Depth 2 is the menu with the profile screen on top of it.
        QTRY_COMPARE(f.harness->depth(), 2);
        f.harness->settle();
        QCOMPARE(f.harness->currentPage()->objectName(), u"userInfoView"_s);
        Navigator::instance().pop();
        f.harness->settle();
        // A screen this build lacks opens as a titled placeholder.
        f.state->open(u"NoSuchScreen"_s, u"设置"_s);
        f.harness->settle();
        QCOMPARE(f.harness->currentPage()->objectName(), u"screenPlaceholder"_s);
        QCOMPARE(f.harness->currentPage()->property("title").toString(), u"设置"_s);
        // Makes sure these names lead to real screens, because an unknown name would quietly open
        // the placeholder instead.
        for (const QString &view : { u"UserInfoView"_s, u"RewardPoolTab"_s, u"Browser"_s, u"TodoTemplateView"_s })
            QVERIFY2(MenuViewState::hasView(view), qPrintable(view));
    }

    void comingBackFromTheCalendarFetchesTheTasks()
    {
        MenuFixture f;
        f.stores.backend.respond(u"GET"_s, u"/FocusItem"_s, 200, "[]");
        f.stores.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson());
        // Signing in and building the page may have sent requests already, so the counts below
        // start from nothing.
        f.stores.backend.clearRequests();
        f.tap("menuEntry_history");
        f.harness->settle();
        QCOMPARE(f.harness->currentPage()->objectName(), u"browser"_s);
        // Gives a request sent on opening the time to arrive, so that the 0 below means something.
        QTest::qWait(50);
        QCOMPARE(requestsTo(f.stores.backend, u"/FocusItem/getmydataV2"_s), 0);
        // Leaving the calendar is the trigger: the fetch must come from this step, and once.
        Navigator::instance().pop();
        QTRY_COMPARE(requestsTo(f.stores.backend, u"/FocusItem/getmydataV2"_s), 1);
    }
};

QTEST_MAIN(TestMenuView)
#include "test_menu_view.moc"
