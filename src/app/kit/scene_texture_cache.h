#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <functional>
#include <memory>

class QQuickWindow;
class QSGTexture;

namespace quendra {

/// Textures shared by many items of one window (shadow masks, icons), counted by use. Lives on
/// the window's render thread: only touch it from updatePaintNode and node destructors.
class SceneTextureCache
{
public:
    struct Stats
    {
        int hits = 0;
        int created = 0;
        int live = 0; ///< textures in use by at least one node
        int idle = 0; ///< kept for reuse
    };

    /// The cache of window; nodes keep the shared pointer so releasing after a scene-graph reset
    /// is harmless.
    static std::shared_ptr<SceneTextureCache> of(QQuickWindow *window);

    /// The texture for key, made from make() on the first request. Balanced by release(key).
    QSGTexture *acquire(const QByteArray &key, const std::function<QImage()> &make);
    void release(const QByteArray &key);
    Stats stats() const;
    /// Drops every texture (the scene graph went away).
    void invalidate();

    explicit SceneTextureCache(QQuickWindow *window);
    ~SceneTextureCache();

private:
    struct Entry
    {
        QSGTexture *texture = nullptr;
        int refs = 0;
        quint64 lastUse = 0;
    };
    void trimIdle();

    static constexpr int kMaxIdle = 96;
    QQuickWindow *m_window;
    QHash<QByteArray, Entry> m_entries;
    quint64 m_tick = 0;
    int m_idle = 0;
    Stats m_stats;
    bool m_valid = true;
};

} // namespace quendra
