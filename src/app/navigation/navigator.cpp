/*
 * Drives a QML stack view by calling its functions by name, and keeps its own list of open layers
 * above it. Page changes go through apply(), which reads back which pages left and which one
 * arrived, and tracks them so that pageLeft() and the coroutines in pushAndWait() learn when a
 * page is gone. Going back works from the top down: notice, layer, page. attach() has to come
 * first; without a stack, depth() is 0 and a push returns nullptr.
 */
#include "navigator.h"

#include "notices/notice_queue.h"
#include "overlay_popup.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QJSEngine>
#include <QQmlProperty>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
// A url travels to QML as text; StackView takes Components and Items as they are.
QVariant forStack(const QVariant &page)
{
    if (page.metaType() == QMetaType::fromType<QUrl>())
        return page.toUrl().toString();
    if (page.metaType() == QMetaType::fromType<QString>() && !page.toString().contains(u'/')
        && !page.toString().contains(u'.'))
        return Navigator::viewUrl(page.toString()).toString();
    return page;
}
} // namespace

Navigator &Navigator::instance()
{
    // Never deleted, so no static destructor runs for this QObject at program exit.
    static Navigator *navigator = new Navigator;
    return *navigator;
}

Navigator *Navigator::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void Navigator::attach(QQuickItem *stack, QQuickItem *overlayLayer)
{
    if (m_stack)
        m_stack->disconnect(this);
    m_stack = stack;
    m_overlay = overlayLayer;
    if (stack) {
        // Chains the stack's depth notify signal to depthChanged(), so depth changes made on the
        // stack directly are reported too.
        const int notify = metaObject()->indexOfSignal("depthChanged()");
        QQmlProperty(stack, u"depth"_s).connectNotifySignal(this, notify);
    }
    Q_EMIT attachedChanged();
    Q_EMIT depthChanged();
}

void Navigator::detach(QQuickItem *stack)
{
    // A frame that goes away after a new one has attached must not unhook the newcomer, so just
    // the current stack counts.
    if (!stack || stack != m_stack)
        return;
    attach(nullptr, nullptr);
}

int Navigator::depth() const
{
    return m_stack ? m_stack->property("depth").toInt() : 0;
}

QQuickItem *Navigator::currentPage() const
{
    return m_stack ? m_stack->property("currentItem").value<QQuickItem *>() : nullptr;
}

QVariant Navigator::call(const char *function, const QVariant &page, const QVariantMap &properties)
{
    QVariant result;
    if (!m_stack)
        return result;
    QMetaObject::invokeMethod(m_stack, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, forStack(page)),
        Q_ARG(QVariant, QVariant(properties)));
    return result;
}

QQuickItem *Navigator::apply(const char *function, const QVariant &page, const QVariantMap &properties)
{
    // The stack's functions answer {item, removed: [pages]}.
    const QVariantMap result = call(function, page, properties).toMap();
    // Removed pages are untracked before the new one is tracked, so an item that appears in both
    // ends up tracked.
    for (const QVariant &removed : result.value(u"removed"_s).toList()) {
        if (auto *item = removed.value<QQuickItem *>())
            untrack(item);
    }
    auto *item = result.value(u"item"_s).value<QQuickItem *>();
    if (item)
        track(item);
    return item;
}

QQuickItem *Navigator::push(const QVariant &page, const QVariantMap &properties)
{
    return apply("navPush", page, properties);
}

QQuickItem *Navigator::replace(const QVariant &page, const QVariantMap &properties)
{
    return apply(depth() > 1 ? "navReplace" : "navPush", page, properties);
}

QQuickItem *Navigator::replaceAll(const QVariant &page, const QVariantMap &properties)
{
    // Each pass takes a layer off the list before asking it to close, so one that stays open
    // cannot hold up the loop.
    while (closeTopModal()) { }
    return apply("navReplaceAll", page, properties);
}

void Navigator::replaceAllWithLogin()
{
    while (closeTopModal()) { }
    apply("navReplaceAllWithRoot", {}, {});
}

bool Navigator::pop()
{
    if (NoticeQueue::instance().dismiss())
        return true;
    return closeTopLayer();
}

bool Navigator::closeTopLayer()
{
    // Nothing beneath it may close either: the layer covers it.
    if (topLayerHoldsBack())
        return false;
    if (closeTopModal())
        return true;
    if (depth() <= 1)
        return false;
    apply("navPop", {}, {});
    return true;
}

bool Navigator::topLayerHoldsBack() const
{
    // Destroyed layers are skipped; the topmost one still alive decides alone.
    for (auto layer = m_layers.crbegin(); layer != m_layers.crend(); ++layer) {
        if (*layer)
            return (*layer)->property("holdsBack").toBool();
    }
    return false;
}

bool Navigator::closeTopModal()
{
    m_layers.removeIf([](const QPointer<QObject> &layer) { return layer.isNull(); });
    if (m_layers.isEmpty())
        return false;
    // Taken off before close() is called, so a layerClosed() that comes back from it finds nothing
    // to remove and emits no second count change.
    QPointer<QObject> top = m_layers.takeLast();
    Q_EMIT layerCountChanged();
    QMetaObject::invokeMethod(top, "close");
    return true;
}

QCoro::Task<> Navigator::pushAndWait(const QVariant &page, const QVariantMap &properties)
{
    // A failed push gives a null item, and the wait then ends at once instead of hanging.
    QPointer<QQuickItem> item = push(page, properties);
    // A local, not a temporary: GCC 12 destroys temporaries of a co_await expression twice.
    PageLeft left { this, item };
    co_await left;
}

QObject *Navigator::openPopup(const QString &view, const QVariantMap &properties)
{
    return openOverlayPopup(view, properties);
}

void Navigator::layerOpened(QObject *layer)
{
    if (!layer || m_layers.contains(layer))
        return;
    m_layers.append(layer);
    Q_EMIT layerCountChanged();
}

void Navigator::layerClosed(QObject *layer)
{
    if (m_layers.removeAll(layer) > 0)
        Q_EMIT layerCountChanged();
}

int Navigator::layerCount() const
{
    int n = 0;
    for (const QPointer<QObject> &layer : m_layers)
        n += !layer.isNull();
    return n;
}

QUrl Navigator::viewUrl(const QString &name)
{
    // Screens live in their feature's folder; they are asked for by name.
    static const QHash<QString, QString> paths = [] {
        QHash<QString, QString> found;
        QDirIterator it(u":/qt/qml/Quendra"_s, { u"*.qml"_s }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Dropping the leading colon turns ":/qt/..." into "/qt/...", ready for the "qrc:"
            // prefix below. Where two folders hold the same file name, the one found later wins.
            found.insert(QFileInfo(path).completeBaseName(), path.mid(1));
        }
        return found;
    }();
    const auto it = paths.constFind(name);
    // An unknown name still gives a url, one that does not load.
    return QUrl(u"qrc:"_s + (it != paths.constEnd() ? *it : u"/qt/qml/Quendra/"_s + name + u".qml"_s));
}

void Navigator::track(QQuickItem *page)
{
    if (m_tracked.contains(page))
        return;
    m_tracked.insert(page);
    // A page removed behind our back (the stack view used directly) still counts as having left.
    connect(page, &QObject::destroyed, this, [this, page] { pageGone(page); });
}

void Navigator::untrack(QQuickItem *page)
{
    if (!m_tracked.contains(page))
        return;
    // Without this, a page pushed again later would carry two destroyed connections.
    disconnect(page, &QObject::destroyed, this, nullptr);
    pageGone(page);
}

void Navigator::pageGone(QQuickItem *page)
{
    // Leaving counts once: a second report for the same page stops here.
    if (!m_tracked.remove(page))
        return;
    // Waiters go on from the event loop, never in the middle of a stack operation.
    for (std::coroutine_handle<> waiter : m_waiters.take(page))
        QTimer::singleShot(0, this, [waiter] { waiter.resume(); });
    Q_EMIT pageLeft(page);
}

} // namespace quendra
