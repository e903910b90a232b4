/*
 * Runs shared-element flights between items that carry the same tag. launch() remembers the
 * visible source, and the next matching item to register through add() becomes the landing: a link
 * is stored and a flight is scheduled. When a page leaves, pageLeft() uses the links that end on
 * it to fly back to a tagged item elsewhere. Both directions pass through scheduleFlight(), which
 * waits for a frame so that fly() measures finished layouts.
 */
#include "hero_transition.h"

#include "log.h"
#include "navigation/navigator.h"
#include "platform/clock.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
// A launch waits this long for its landing item to appear.
constexpr qint64 kPendingMs = 1000;

// An item counts as inside itself, so a page that is itself tagged matches too.
bool isInside(QQuickItem *item, QQuickItem *ancestor)
{
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        if (p == ancestor)
            return true;
    }
    return false;
}
} // namespace

HeroAttached::HeroAttached(QObject *parent)
    : QObject(parent)
{ }

HeroAttached::~HeroAttached()
{
    HeroTransition::instance().remove(this);
}

void HeroAttached::setTag(const QString &tag)
{
    if (m_tag == tag)
        return;
    // Removal comes first and the new tag is set before add(), because add() compares the tag with
    // the pending launch at once.
    HeroTransition::instance().remove(this);
    m_tag = tag;
    Q_EMIT tagChanged();
    if (!m_tag.isEmpty())
        HeroTransition::instance().add(this);
}

HeroTransition::HeroTransition()
{
    connect(&Navigator::instance(), &Navigator::pageLeft, this, &HeroTransition::pageLeft);
}

HeroTransition &HeroTransition::instance()
{
    static HeroTransition *transition = new HeroTransition;
    return *transition;
}

HeroTransition *HeroTransition::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void HeroTransition::launch(const QString &tag)
{
    QQuickItem *source = visibleHero(tag, nullptr);
    if (!source) {
        // Drops an older launch as well, so that its landing cannot start a flight after this one
        // found no source.
        m_pending.reset();
        return;
    }
    m_pending = Pending { tag, source, Clock::instance().monotonicMs() };
}

void HeroTransition::add(HeroAttached *hero)
{
    m_heroes.append(hero);
    if (!m_pending || m_pending->tag != hero->tag())
        return;
    // Copied because the reset below destroys the stored value while its source and tag are still
    // needed.
    const Pending pending = *m_pending;
    QQuickItem *landing = hero->item();
    if (!pending.source || !landing || landing == pending.source.data()
        || Clock::instance().monotonicMs() - pending.atMs > kPendingMs)
        return;
    // One launch gives one flight; a second item with the same tag finds nothing pending.
    m_pending.reset();
    m_links.append(Link { pending.tag, landing });
    scheduleFlight(pending.source, landing, pending.tag, false);
}

void HeroTransition::remove(HeroAttached *hero)
{
    // Entries whose object is already gone are swept out on the same pass.
    m_heroes.removeIf([hero](const QPointer<HeroAttached> &h) { return h.isNull() || h.data() == hero; });
}

QQuickItem *HeroTransition::visibleHero(const QString &tag, QQuickItem *outside) const
{
    for (const QPointer<HeroAttached> &hero : m_heroes) {
        QQuickItem *item = hero ? hero->item() : nullptr;
        if (!item || hero->tag() != tag || !item->window() || !item->isVisible())
            continue;
        if (outside && isInside(item, outside))
            continue;
        return item;
    }
    return nullptr;
}

void HeroTransition::pageLeft(QQuickItem *page)
{
    // Walks backwards, so removing an entry does not shift those still to be visited. Links whose
    // destination has been destroyed are dropped here too, without a flight.
    for (qsizetype i = m_links.size() - 1; i >= 0; --i) {
        const Link link = m_links.at(i);
        if (link.destination && !isInside(link.destination, page))
            continue;
        m_links.removeAt(i);
        // The item the user came from, if it is still there (it may have been rebuilt meanwhile).
        QQuickItem *back = link.destination ? visibleHero(link.tag, page) : nullptr;
        if (back)
            scheduleFlight(link.destination, back, link.tag, true);
    }
}

QQuickItem *HeroTransition::pageOf(QQuickItem *item)
{
    QQuickItem *current = Navigator::instance().currentPage();
    QQuickItem *container = current ? current->parentItem() : nullptr;
    if (!container)
        return nullptr;
    // The page is the ancestor that sits directly in the container of the current page, so pages
    // other than the current one are found as well.
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        if (p->parentItem() == container)
            return p;
    }
    return nullptr;
}

QRectF HeroTransition::restingSceneRect(QQuickItem *item)
{
    const QRectF bounds(0, 0, item->width(), item->height());
    QQuickItem *page = pageOf(item);
    if (!page)
        return item->mapRectToScene(bounds);
    // Measures inside the page and adds only the container's position, which leaves out the page's
    // own slide. With the container at 0, a page slid to x 300 and an item at x 20 in it, this
    // gives 20 where the scene position would be 320.
    return item->mapRectToItem(page, bounds).translated(page->parentItem()->mapToScene(QPointF(0, 0)));
}

void HeroTransition::scheduleFlight(QQuickItem *from, QQuickItem *to, const QString &tag, bool back)
{
    QQuickWindow *window = from->window() ? from->window() : to->window();
    if (!window)
        return;
    // Either item may be destroyed before the frame comes, so both are held weakly and checked
    // again.
    QPointer<QQuickItem> a(from);
    QPointer<QQuickItem> b(to);
    // After the next polish, so the new page has its layout.
    connect(
        window, &QQuickWindow::afterAnimating, this,
        [this, a, b, tag, back] {
            if (a && b)
                fly(a, b, tag, back);
        },
        Qt::SingleShotConnection);
    // An idle window draws no frames, and the signal awaited above would not come without one.
    window->update();
}

void HeroTransition::fly(QQuickItem *from, QQuickItem *to, const QString &tag, bool back)
{
    QQuickItem *layer = Navigator::instance().overlayLayer();
    QQmlEngine *engine = layer ? qmlEngine(layer) : nullptr;
    if (!engine)
        return;
    QQmlComponent component(engine, QUrl(u"qrc:/qt/qml/Quendra/features/tasks/HeroFlight.qml"_s));
    // Creation is split in two so that the initial properties and the parents are in place before
    // the component completes.
    QObject *object = component.beginCreate(qmlContext(layer));
    auto *flight = qobject_cast<QQuickItem *>(object);
    if (!flight) {
        logLine(u"Hero flight failed: "_s + component.errorString());
        delete object;
        return;
    }
    component.setInitialProperties(flight,
        {
            { u"fromItem"_s, QVariant::fromValue(from) },
            { u"toItem"_s, QVariant::fromValue(to) },
            { u"fromRect"_s, layer->mapRectFromScene(restingSceneRect(from)) },
            { u"toRect"_s, layer->mapRectFromScene(restingSceneRect(to)) },
            { u"duration"_s, kFlightMs },
        });
    // The first parent ties the flight's lifetime to the layer, the second makes it visible there.
    flight->setParent(layer);
    flight->setParentItem(layer);
    component.completeCreate();
    ++m_flightCount;
    Q_EMIT flightCountChanged();
    Q_EMIT flightStarted(tag, back);
    // Counting down on destruction covers both a finished flight and one deleted along with the
    // layer.
    connect(flight, &QObject::destroyed, this, [this] {
        --m_flightCount;
        Q_EMIT flightCountChanged();
    });
    // The string form is needed because finished() is not a signal of QQuickItem, the only C++
    // type known here.
    connect(flight, SIGNAL(finished()), flight, SLOT(deleteLater()));
}

} // namespace quendra
