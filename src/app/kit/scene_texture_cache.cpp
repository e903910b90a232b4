/*
 * Shares textures between the scene-graph nodes of a window by counting references per key. of()
 * finds or makes the window's cache, acquire hands out a counted texture, and release leaves an
 * unused one idle until trimIdle removes it. When the scene graph goes, the cache leaves the
 * global map and is invalidated; nodes still holding it then get null from acquire, and their
 * releases find no entry.
 */
#include "scene_texture_cache.h"

#include <QMutex>
#include <QQuickWindow>
#include <QSGTexture>

namespace quendra {

namespace {
// Guards the map of caches, since windows may render on different threads; a cache's own entries
// have no lock.
QMutex g_mutex;
QHash<QQuickWindow *, std::shared_ptr<SceneTextureCache>> g_caches;
} // namespace

std::shared_ptr<SceneTextureCache> SceneTextureCache::of(QQuickWindow *window)
{
    QMutexLocker lock(&g_mutex);
    auto it = g_caches.find(window);
    if (it != g_caches.end())
        return *it;
    auto cache = std::make_shared<SceneTextureCache>(window);
    g_caches.insert(window, cache);
    // Both arrive on the render thread once the window's graphics resources go.
    auto drop = [window] {
        std::shared_ptr<SceneTextureCache> gone;
        {
            QMutexLocker lock(&g_mutex);
            gone = g_caches.take(window);
        }
        if (gone)
            gone->invalidate();
    };
    // A direct connection runs drop inside the signal; a queued one could delete the textures
    // after their graphics resources are gone.
    QObject::connect(window, &QQuickWindow::sceneGraphInvalidated, window, drop, Qt::DirectConnection);
    QObject::connect(window, &QObject::destroyed, window, drop, Qt::DirectConnection);
    return cache;
}

SceneTextureCache::SceneTextureCache(QQuickWindow *window)
    : m_window(window)
{ }

SceneTextureCache::~SceneTextureCache()
{
    invalidate();
}

QSGTexture *SceneTextureCache::acquire(const QByteArray &key, const std::function<QImage()> &make)
{
    if (!m_valid)
        return nullptr;
    // This reference is held across make(), so make must not add entries to this cache: a rehash
    // would leave it dangling.
    Entry &entry = m_entries[key];
    entry.lastUse = ++m_tick;
    if (entry.texture) {
        ++m_stats.hits;
        if (entry.refs++ == 0)
            --m_idle;
        return entry.texture;
    }
    const QImage image = make();
    // No entry remains, so the caller holds no reference and owes no release.
    if (image.isNull()) {
        m_entries.remove(key);
        return nullptr;
    }
    entry.texture = m_window->createTextureFromImage(image, QQuickWindow::TextureCanUseAtlas);
    entry.texture->setFiltering(QSGTexture::Linear);
    entry.refs = 1;
    ++m_stats.created;
    return entry.texture;
}

void SceneTextureCache::release(const QByteArray &key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end() || it->refs == 0)
        return;
    if (--it->refs == 0) {
        ++m_idle;
        trimIdle();
    }
}

void SceneTextureCache::trimIdle()
{
    // lastUse is set by acquire, not release, so the idle entry requested longest ago goes first.
    // The 97th idle texture triggers one deletion; entries with references are passed over.
    while (m_idle > kMaxIdle) {
        auto oldest = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->refs == 0 && (oldest == m_entries.end() || it->lastUse < oldest->lastUse))
                oldest = it;
        }
        if (oldest == m_entries.end())
            break;
        delete oldest->texture;
        m_entries.erase(oldest);
        --m_idle;
    }
}

SceneTextureCache::Stats SceneTextureCache::stats() const
{
    Stats s = m_stats;
    s.idle = m_idle;
    s.live = int(m_entries.size()) - m_idle;
    return s;
}

void SceneTextureCache::invalidate()
{
    if (!m_valid)
        return;
    // From here acquire returns null, and a second call, such as the destructor's, does nothing.
    m_valid = false;
    for (Entry &entry : m_entries)
        delete entry.texture;
    m_entries.clear();
    m_idle = 0;
}

} // namespace quendra
