#include "features/tips/tip_edit_state.h"
#include "features/tips/tips_view_state.h"
#include "models/tip_list_model.h"
#include "notices/notice_queue.h"
#include "store_fixture.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

Tip tip(const QString &content, std::optional<QString> confirmation = u"好"_s)
{
    return Tip { content, std::move(confirmation) };
}

QStringList contents(const TodoController &store)
{
    QStringList out;
    for (const Tip &t : store.tips())
        out.append(t.content.value_or(QString()));
    return out;
}

/// The contents of every tip list sent to the backend.
QList<QStringList> sentLists(const StoreFixture &f)
{
    QList<QStringList> out;
    for (const FakeBackend::Request &r : f.backend.requests()) {
        if (r.path != u"/api/Tip"_s)
            continue;
        QStringList list;
        for (const QJsonValue &v : QJsonDocument::fromJson(r.body).array())
            list.append(v.toObject().value(u"content"_s).toString());
        out.append(list);
    }
    return out;
}

int rewardRequests(const StoreFixture &f)
{
    int n = 0;
    for (const FakeBackend::Request &r : f.backend.requests())
        n += r.path == u"/Reward/points"_s;
    return n;
}

struct ScopedRandom : FakeRandom
{
    ScopedRandom() { Random::setInstance(this); }
    ~ScopedRandom() override { Random::setInstance(nullptr); }
};

/// A signed-in task store holding the given tips, the tips answer scripted.
struct TipsFixture
{
    StoreFixture f;

    explicit TipsFixture(const QList<Tip> &tips)
    {
        f.signIn();
        f.todos->setTips(tips);
        f.backend.respond(u"POST"_s, u"/api/Tip"_s, 200, "[]");
        f.backend.respond(u"POST"_s, u"/Reward/points"_s, 200, "1500");
        AppSettings::instance().setTipDisplayMode(AppSettings::TipDisplayMode::banner);
    }
};

} // namespace

class TestTips : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { NoticeQueue::instance().clear(); }

    // Either text empty after trimming: a notice, no change, nothing sent, the sheet stays.
    void incompleteTipRefused_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("confirmation");
        QTest::newRow("blank content") << u"   \t"_s << u"好"_s;
        QTest::newRow("empty confirmation") << u"喝水"_s << QString();
        QTest::newRow("blank confirmation") << u"喝水"_s << u"  "_s;
    }
    void incompleteTipRefused()
    {
        QFETCH(QString, content);
        QFETCH(QString, confirmation);
        TipsFixture t({ tip(u"a"_s) });
        TipEditState editor;
        editor.setStore(t.f.todos);
        editor.setRewardStore(t.f.rewards);
        QSignalSpy saved(&editor, &TipEditState::saved);
        editor._showEditDialog(-1);
        QVERIFY(!QCoro::waitFor(editor.save(content, confirmation)));
        QCOMPARE(NoticeQueue::instance().pending().last().message, u"请填写完整信息"_s);
        QCOMPARE(NoticeQueue::instance().pending().last().kind, NoticeQueue::Kind::error);
        QCOMPARE(contents(*t.f.todos), QStringList { u"a"_s });
        QVERIFY(sentLists(t.f).isEmpty());
        QCOMPARE(saved.size(), 0);
    }

    // Editing the second of three replaces only it, trimmed, and saves the whole list; adding
    // appends.
    void editAndAdd()
    {
        TipsFixture t({ tip(u"a"_s), tip(u"b"_s), tip(u"c"_s) });
        QAbstractItemModelTester tester(t.f.todos->tipsModel());
        TipEditState editor;
        editor.setStore(t.f.todos);
        editor.setRewardStore(t.f.rewards);
        QSignalSpy saved(&editor, &TipEditState::saved);

        editor._showEditDialog(1);
        QCOMPARE(editor.editingContent(), u"b"_s);
        QVERIFY(QCoro::waitFor(editor.save(u"  B2 "_s, u" 懂了 "_s)));
        QCOMPARE(contents(*t.f.todos), (QStringList { u"a"_s, u"B2"_s, u"c"_s }));
        QCOMPARE(t.f.todos->tips().at(1).confirmation.value_or(QString()), u"懂了"_s);
        QCOMPARE(saved.size(), 1);

        editor._showEditDialog(-1);
        QCOMPARE(editor.editingIndex(), -1);
        QCOMPARE(editor.editingContent(), QString());
        QVERIFY(QCoro::waitFor(editor.save(u"d"_s, u"ok"_s)));
        // The second save caught the first before it went out: one request with both.
        QVERIFY(t.f.sendChanges());
        QCOMPARE(sentLists(t.f), (QList<QStringList> { { u"a"_s, u"B2"_s, u"c"_s, u"d"_s } }));
    }

    // A save the backend cannot take yet still closes the sheet and deleting still reports
    // "已删除"; the list keeps the changes, which go out in order once the backend takes them.
    void aSaveTheBackendCannotTakeYetIsKept()
    {
        TipsFixture t({ tip(u"a"_s), tip(u"b"_s) });
        t.f.backend.respond(u"POST"_s, u"/api/Tip"_s, 500);
        TipEditState editor;
        editor.setStore(t.f.todos);
        editor.setRewardStore(t.f.rewards);
        QSignalSpy saved(&editor, &TipEditState::saved);
        editor._showEditDialog(0);
        QVERIFY(QCoro::waitFor(editor.save(u"a2"_s, u"ok"_s)));
        QCOMPARE(saved.size(), 1);

        QCoro::waitFor(editor._deleteTip(1));
        QCOMPARE(contents(*t.f.todos), QStringList { u"a2"_s });
        const NoticeQueue::Notice last = NoticeQueue::instance().pending().last();
        QCOMPARE(last.title + u'/' + last.message, u"已删除/该贴士已移除"_s);
        QCOMPARE(last.kind, NoticeQueue::Kind::success);
        QVERIFY(t.f.sendChanges());
        t.f.backend.respond(u"POST"_s, u"/api/Tip"_s, 200, "[]");
        t.f.clock.advance(ChangeSender::kFirstBackoffMs);
        QVERIFY(t.f.sendChanges());
        QCOMPARE(sentLists(t.f).last(), QStringList { u"a2"_s });
    }

    // Before any choice the banner shows the first tip, then a random one right after.
    void bannerChoosesRandomTipAfterFirstLook()
    {
        ScopedRandom random;
        random.ints = { 2 };
        TipsFixture t({ tip(u"a"_s), tip(u"b"_s), tip(u"c"_s, std::nullopt) });
        t.f.todos->setCurrentTipIndex(-1);
        t.f.todos->setIsTipVisible(true);
        TipsViewState banner;
        banner.setStore(t.f.todos);
        QVERIFY(banner.cardVisible());
        QCOMPARE(banner.tipIndex(), 0);
        QCOMPARE(banner.content(), u"a"_s);
        QTRY_COMPARE(t.f.todos->currentTipIndex(), 2);
        QCOMPARE(banner.tipIndex(), 2);
        QCOMPARE(banner.confirmationLabel(), u"OK"_s);
    }

    // Acknowledging pays a small reward, hides the banner and moves to another tip next time.
    void acknowledge_data()
    {
        QTest::addColumn<int>("tipCount");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("draws");
        QTest::addColumn<int>("next");
        QTest::newRow("single tip") << 1 << 0 << QList<int> {} << 0;
        QTest::newRow("draws until different") << 3 << 1 << QList<int> { 1, 1, 2 } << 2;
    }
    void acknowledge()
    {
        QFETCH(int, tipCount);
        QFETCH(int, current);
        QFETCH(QList<int>, draws);
        QFETCH(int, next);
        ScopedRandom random;
        QList<Tip> tips;
        for (int i = 0; i < tipCount; ++i)
            tips.append(tip(QString::number(i)));
        TipsFixture t(tips);
        t.f.todos->setCurrentTipIndex(current);
        t.f.todos->setIsTipVisible(true);
        TipsViewState banner;
        banner.setStore(t.f.todos);
        QVERIFY(banner.cardVisible());
        random.ints = QList<int> { 5 } + draws; // the reward's amount comes first
        random.doubles = { 0.5 };
        banner.acknowledge();
        QVERIFY(!banner.cardVisible());
        QVERIFY(!t.f.todos->isTipVisible());
        QCOMPARE(t.f.todos->currentTipIndex(), next);
        QTRY_COMPARE(rewardRequests(t.f), 1);
        banner.acknowledge(); // the folding card was tapped again: no second reward
        QTest::qWait(0);
        QCOMPARE(rewardRequests(t.f), 1);
    }

    // Full-screen tips leave the banner empty; choosing the banner again shows it.
    void fullscreenModeHidesBanner()
    {
        TipsFixture t({ tip(u"a"_s) });
        t.f.todos->setCurrentTipIndex(0);
        t.f.todos->setIsTipVisible(true);
        TipsViewState banner;
        banner.setStore(t.f.todos);
        AppSettings::instance().setTipDisplayMode(AppSettings::TipDisplayMode::startupFullscreen);
        QVERIFY(!banner.cardVisible());
        AppSettings::instance().setTipDisplayMode(AppSettings::TipDisplayMode::banner);
        QVERIFY(banner.cardVisible());
    }

    // Both texts are saved trimmed and measured so; a full list takes no new tip, yet its tips
    // can still be edited.
    void aTipOverItsCapIsSaidAndNotSaved_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("editing");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("error");
        const QString longTip = u"小贴士太长（最多 1000 字）"_s;
        QTest::newRow("content of 1000") << 1 << -1 << QString(1000, u'贴') << u"好"_s << QString();
        QTest::newRow("content of 1000 and blanks")
            << 1 << -1 << u" "_s + QString(1000, u'贴') + u"\n"_s << u"好"_s << QString();
        QTest::newRow("content of 1001") << 1 << -1 << QString(1001, u'贴') << u"好"_s << longTip;
        QTest::newRow("confirmation of 1001")
            << 1 << 0 << u"喝水"_s << QString(1001, u'好') << u"确认信息太长（最多 1000 字）"_s;
        QTest::newRow("a 1000th tip") << 999 << -1 << u"喝水"_s << u"好"_s << QString();
        QTest::newRow("a 1001st tip") << 1000 << -1 << u"喝水"_s << u"好"_s << u"小贴士太多（最多 1000 条）"_s;
        QTest::newRow("editing in a full list") << 1000 << 3 << u"喝水"_s << u"好"_s << QString();
    }
    void aTipOverItsCapIsSaidAndNotSaved()
    {
        QFETCH(int, held);
        QFETCH(int, editing);
        QFETCH(QString, content);
        QFETCH(QString, confirmation);
        QFETCH(QString, error);
        QList<Tip> tips;
        for (int i = 0; i < held; ++i)
            tips.append(tip(QString::number(i)));
        TipsFixture t(tips);
        TipEditState editor;
        editor.setStore(t.f.todos);
        editor.setRewardStore(t.f.rewards);
        QSignalSpy saved(&editor, &TipEditState::saved);
        editor._showEditDialog(editing);
        QCOMPARE(editor.contentError(content) + editor.confirmationError(confirmation), error);
        QCOMPARE(QCoro::waitFor(editor.save(content, confirmation)), error.isEmpty());
        QCOMPARE(saved.size(), error.isEmpty() ? 1 : 0);
        QCOMPARE(t.f.todos->tips().size(), editing < 0 && error.isEmpty() ? held + 1 : held);
        QVERIFY(NoticeQueue::instance().pending().isEmpty()); // the sheet says it, not a notice
    }
};

QTEST_GUILESS_MAIN(TestTips)
#include "test_tips.moc"
