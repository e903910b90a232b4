/*
 * Two timers switched on by environment variables: one saves a picture of the window and ends the
 * application, the other triggers a reward. Both delays count from the moment of scheduling. As
 * the screenshot quits, the reward needs the shorter delay to appear in it: 2000 against the
 * default 2500 leaves 500 ms for it to show.
 */
#include "dev_screenshot.h"

#include "controllers/store_registry.h"
#include "controllers/todo_controller.h"
#include "navigation/navigator.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace quendra {

void scheduleDevScreenshot(QQuickWindow *window)
{
    const QString path = qEnvironmentVariable("QUENDRA_SCREENSHOT");
    if (path.isEmpty())
        return;
    bool ok = false;
    int delay = qEnvironmentVariableIntValue("QUENDRA_SCREENSHOT_DELAY_MS", &ok);
    // Unset and non-numeric values both end up here, while an explicit 0 is kept and fires as soon
    // as the event loop runs.
    if (!ok)
        delay = 2500;
    // With the window as context, the timer does nothing if the window is destroyed first.
    QTimer::singleShot(delay, window, [window, path] {
        const QImage image = window->grabWindow();
        // A null image skips the save and counts as a failure, which gives exit code 1 below.
        const bool saved = !image.isNull() && image.save(path);
        // The page name lets scripts check where the app got to without reading pixels.
        // The root page is the sign-in gate; what it shows is its loaded item.
        QQuickItem *page = Navigator::instance().currentPage();
        if (page && page->objectName() == u"signInGate"_s)
            page = page->property("item").value<QQuickItem *>();
        const QString pageName = page ? page->objectName() : QString();
        std::fprintf(stderr, "%s %s (page %s)\n",
            saved ? "screenshot saved to" : "screenshot failed:", qPrintable(path),
            qPrintable(pageName.isEmpty() ? u"-"_s : pageName));
        QGuiApplication::exit(saved ? 0 : 1);
    });
}

} // namespace quendra

namespace quendra {

void scheduleDevCelebration(QQuickWindow *window)
{
    bool ok = false;
    const int delay = qEnvironmentVariableIntValue("QUENDRA_DEV_CELEBRATE_MS", &ok);
    // There is no default delay here: the variable is itself the switch, and 0 is a valid value.
    if (!ok)
        return;
    QTimer::singleShot(delay, window, [] {
        auto *todos = StoreRegistry::instance().find<TodoController>();
        // The controller is looked up when the timer fires, not when it is set, so it may be
        // created in between; if there is none, no reward is paid.
        if (!todos)
            return;
        SmallReward reward;
        reward.comboCount = 2;
        reward.isTaskCompletion = true;
        reward.min = 1300;
        reward.max = 1500;
        todos->smallReward(reward);
    });
}

} // namespace quendra
