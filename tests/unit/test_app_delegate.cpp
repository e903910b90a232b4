/*
 * Checks that the window frame and maximised state written by one AppDelegate are read back by
 * another over the same ini file. Each delegate stands for one run of the program: it watches a
 * window, the window changes, save() writes, and a later delegate reports what it restored. The
 * file is the only link between those runs, so the steps depend on their order.
 */
#include "app_delegate.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace quendra;

class TestAppDelegate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A maximised window comes back maximised over the frame it had before it was maximised;
    // one left normal comes back at its last frame, not maximised.
    void savesTheNormalFrameAndTheMaximisedState()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"window-state.ini"_s);
        auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        const QRect normal(40, 30, 500, 860);
        {
            AppDelegate delegate(app, file);
            QWindow window;
            window.setGeometry(QRect(10, 10, 420, 820));
            delegate.watch(&window);
            window.setGeometry(normal);
            window.setWindowStates(Qt::WindowMaximized);
            // The large frame arrives after the state change. It must not replace 500x860 at 40,30
            // as the frame to restore.
            window.setGeometry(QRect(0, 0, 1920, 1080));
            delegate.save();
        }
        {
            const AppDelegate delegate(app, file);
            QCOMPARE(delegate.restoredFrame(), normal);
            QVERIFY(delegate.restoredMaximized());
        }
        const QRect moved(60, 50, 600, 900);
        {
            AppDelegate delegate(app, file);
            QWindow window;
            window.setGeometry(normal);
            window.setWindowStates(Qt::WindowMaximized);
            // Watching begins with the window already maximised, so the delegate has to follow the
            // change back to normal and then the move.
            delegate.watch(&window);
            window.setWindowStates(Qt::WindowNoState);
            window.setGeometry(moved);
            delegate.save();
        }
        const AppDelegate delegate(app, file);
        QCOMPARE(delegate.restoredFrame(), moved);
        QVERIFY(!delegate.restoredMaximized());
    }

    void nothingSavedRestoresNothing()
    {
        QTemporaryDir dir;
        // The ini file does not exist; an invalid rectangle is how a caller learns that there is
        // no frame to restore.
        const AppDelegate delegate(
            qobject_cast<QGuiApplication *>(QCoreApplication::instance()), dir.filePath(u"none.ini"_s));
        QVERIFY(!delegate.restoredFrame().isValid());
        QVERIFY(!delegate.restoredMaximized());
    }
};

QTEST_MAIN(TestAppDelegate)
#include "test_app_delegate.moc"
