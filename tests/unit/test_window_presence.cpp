/*
 * Takes one window through show, minimise, restore and hide, and checks that the shared presence
 * flag follows. The first check must precede attachToApplication(), because an unattached instance
 * reports shown.
 */
#include "platform/window_presence.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace quendra;

class TestWindowPresence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheWindowsOnScreen()
    {
        WindowPresence &presence = WindowPresence::instance();
        QVERIFY(presence.shown()); // nothing watched yet: the screens animate as always
        presence.attachToApplication();
        QVERIFY(!presence.shown()); // no window at all

        QWindow window;
        window.resize(200, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(presence.shown());

        // Created after the first show, so it counts three changes: minimise, restore and hide.
        QSignalSpy changes(&presence, &WindowPresence::shownChanged);
        window.showMinimized();
        QTRY_VERIFY(!presence.shown());
        window.showNormal();
        QTRY_VERIFY(presence.shown());
        window.hide();
        QTRY_VERIFY(!presence.shown());
        QCOMPARE(changes.size(), 3);
    }
};

QTEST_MAIN(TestWindowPresence)
#include "test_window_presence.moc"
