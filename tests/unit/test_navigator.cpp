/*
 * Drives the Navigator singleton from C++ against a real NavigationStack in a visible window, and
 * checks depth, current page and the moment pushAndWait resumes. init builds a stack holding one
 * root page and attaches it; the tests push m_page, told apart by label. cleanup detaches first,
 * lets running transitions end, and then drops the page component before the view that owns its
 * engine.
 */
#include "navigation/navigator.h"
#include "notices/notice_queue.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace quendra;

// The C++ side of navigation: what stores and state objects call.
class TestNavigator : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickView> m_view;
    // Not owned here: the view takes it over in init, and cleanup uses it for the last time before
    // resetting the view.
    QQuickItem *m_stack = nullptr;
    std::unique_ptr<QQmlComponent> m_page;

private Q_SLOTS:
    // A Controls style takes effect only if set before the first Controls type is loaded, hence
    // once ahead of all tests.
    void initTestCase() { QQuickStyle::setStyle(u"Basic"_s); }

    void init()
    {
        m_view = std::make_unique<QQuickView>();
        m_view->engine()->addImportPath(u"qrc:/qt/qml"_s);
        m_view->resize(400, 600);
        auto *stack = new QQmlComponent(m_view->engine(), m_view.get());
        stack->setData("import QtQuick\nimport Quendra\n"
                       "NavigationStack { rootComponent: Component { Item { objectName: \"root\" } } }",
            QUrl(u"qrc:/test/Stack.qml"_s));
        m_stack = qobject_cast<QQuickItem *>(stack->create());
        QVERIFY2(m_stack, qPrintable(stack->errorString()));
        m_view->setContent(stack->url(), stack, m_stack);
        m_view->show(); // transitions advance with the window's frames
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_page = std::make_unique<QQmlComponent>(m_view->engine());
        m_page->setData("import QtQuick\nItem { property string label }", QUrl(u"qrc:/test/Page.qml"_s));
        Navigator::instance().attach(m_stack, nullptr);
        // pop() dismisses a notice before it closes a page, so a leftover notice would swallow a
        // test's first pop.
        NoticeQueue::instance().clear();
    }

    void cleanup()
    {
        Navigator::instance().detach(m_stack);
        // Pages sliding out belong to the stack view until their transition ends.
        QTRY_VERIFY(!m_stack->property("busy").toBool());
        m_page.reset();
        m_view.reset();
    }

    void pushAndWaitFinishesWhenThePageLeaves()
    {
        auto &nav = Navigator::instance();
        bool done = false;
        // The task starts running when called and goes on by itself after its first wait. It
        // refers to the lambda's captures, so the test must see it finish before these locals go.
        auto waiting = [&]() -> QCoro::Task<> {
            const QVariant page = QVariant::fromValue<QObject *>(m_page.get());
            const QVariantMap properties { { u"label"_s, u"a"_s } };
            co_await nav.pushAndWait(page, properties);
            done = true;
        };
        waiting();
        // The root page counts: root and a make 2, b makes 3, and the two pops lead back to 1.
        QCOMPARE(nav.depth(), 2);
        QCOMPARE(nav.currentPage()->property("label").toString(), u"a"_s);
        nav.push(QVariant::fromValue<QObject *>(m_page.get()), { { u"label"_s, u"b"_s } });
        nav.pop(); // b leaves; a is still there
        // Turns the event loop so that a wrongly released waiter would show up.
        QTest::qWait(20);
        QVERIFY(!done);
        nav.pop();
        QTRY_VERIFY(done); // the awaiter resumes from the event loop
        QCOMPARE(nav.depth(), 1);
    }

    void replacingTheWholeStackReleasesEveryWaiter()
    {
        auto &nav = Navigator::instance();
        int finished = 0;
        auto waiting = [&]() -> QCoro::Task<> {
            const QVariant page = QVariant::fromValue<QObject *>(m_page.get());
            co_await nav.pushAndWait(page);
            ++finished;
        };
        waiting();
        waiting();
        QCOMPARE(nav.depth(), 3);
        nav.replaceAllWithLogin();
        QTRY_COMPARE(finished, 2);
        QCOMPARE(nav.depth(), 1);
        // What remains is the stack's own root page, not a third pushed one.
        QCOMPARE(nav.currentPage()->objectName(), u"root"_s);
    }

    void goingBackDismissesANoticeBeforeClosingAPage()
    {
        auto &nav = Navigator::instance();
        nav.push(QVariant::fromValue<QObject *>(m_page.get()));
        NoticeQueue::instance().show(u"提示"_s, u"内容"_s);
        // True means that something was dismissed or closed. The first pop takes the notice and
        // leaves the depth at 2, the second takes the page, and the third finds only the root and
        // returns false.
        QVERIFY(nav.pop());
        QCOMPARE(nav.depth(), 2);
        QVERIFY(nav.pop());
        QCOMPARE(nav.depth(), 1);
        QVERIFY(!nav.pop());
        NoticeQueue::instance().clear();
    }

    void withoutAStackNothingHappens()
    {
        auto &nav = Navigator::instance();
        // cleanup detaches the same stack again, so a second detach has to be harmless.
        nav.detach(m_stack);
        QCOMPARE(nav.push(QVariant::fromValue<QObject *>(m_page.get())), nullptr);
        QVERIFY(!nav.pop());
        // 0 stands for no stack at all; a stack with just its root reports 1.
        QCOMPARE(nav.depth(), 0);
    }
};

QTEST_MAIN(TestNavigator)
#include "test_navigator.moc"
