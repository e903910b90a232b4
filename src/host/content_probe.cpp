/*
 * Reports the first swapped frame on which the current page shows real content, with the peak
 * memory use at that moment. Every swapped frame leads to a check of the page until one passes;
 * after that a shared flag turns the check into an immediate return.
 */
#include "content_probe.h"

#include "navigation/navigator.h"
#include "peak_rss.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Depth-first search that returns the first match. An invisible item ends the search for its whole
// subtree, so a match is visible along with its ancestors up to the starting item.
QQuickItem *findVisible(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findVisible(child, name))
            return found;
    }
    return nullptr;
}

// The page a user sees: the sign-in gate shows whichever screen it has loaded.
QQuickItem *shownPage()
{
    QQuickItem *page = Navigator::instance().currentPage();
    if (page && page->objectName() == u"signInGate"_s)
        page = page->property("item").value<QQuickItem *>();
    return page;
}

bool showsContent(QQuickItem *page)
{
    if (!page)
        return false;
    if (page->objectName() == u"loginView"_s)
        return true;
    if (page->objectName() != u"homeView"_s)
        return false;
    QQuickItem *bubbles = findVisible(page, u"taskBubbles"_s);
    // The bubble container alone does not count, since it can exist before it has any children;
    // the empty state counts as soon as it is visible.
    return (bubbles && !bubbles->childItems().isEmpty()) || findVisible(page, u"startEmptyState"_s);
}

} // namespace

void watchForFirstContent(QQuickWindow *window)
{
    const QByteArray mode = qgetenv("QUENDRA_CONTENT_PROBE");
    if (mode.isEmpty())
        return;
    const bool exitAtContent = mode == "exit";
    const QString wanted = qEnvironmentVariable("QUENDRA_CONTENT_PROBE_PAGE");
    auto done = std::make_shared<bool>(false);
    // The window is also the context object, so the check runs in the window's thread even when
    // the signal comes from a render thread. That matters because it reads the item tree.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [done, exitAtContent, wanted] {
        if (*done)
            return;
        QQuickItem *page = shownPage();
        // A page other than the wanted one leaves the flag unset, so later frames are still
        // checked.
        if (!showsContent(page) || (!wanted.isEmpty() && page->objectName() != wanted))
            return;
        *done = true;
        std::fprintf(
            stderr, "content frame: page %s, peak RSS %ld KiB\n", qPrintable(page->objectName()), peakRssKiB());
        // _exit() does not flush stdio buffers, so the line has to be pushed out first.
        std::fflush(stderr);
        // No teardown: what is timed is the way to the first content, not the way out.
        if (exitAtContent)
            ::_exit(0);
    });
}

} // namespace quendra
