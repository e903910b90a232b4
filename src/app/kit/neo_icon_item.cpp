/*
 * Draws a named icon as one textured scene-graph node, centred in the item. The setters store a
 * value and request a repaint; updatePaintNode later works out the square and its pixel size, and
 * IconNode swaps its texture when name, pixels or colour change. Textures belong to the window's
 * SceneTextureCache, where each node holds one counted reference.
 */
#include "neo_icon_item.h"

#include "icon_library.h"
#include "scene_texture_cache.h"

#include <QQuickWindow>
#include <QSGImageNode>

namespace quendra {

namespace {

class IconNode : public QSGNode
{
public:
    IconNode(std::shared_ptr<SceneTextureCache> cache, QSGImageNode *image)
        : m_cache(std::move(cache))
        , m_image(image)
    {
        // The cache owns the texture and other nodes may show it, so deleting this node must not
        // delete it.
        m_image->setOwnsTexture(false);
        m_image->setFiltering(QSGTexture::Linear);
        appendChildNode(m_image);
    }
    ~IconNode() override
    {
        if (!m_key.isEmpty())
            m_cache->release(m_key);
    }

    void sync(const QString &name, int pixels, const QColor &color, const QRectF &rect)
    {
        // All three arguments of render are in the key: rocket at 40 pixels in opaque #0F172A
        // gives icon:rocket:40:ff0f172a.
        const QByteArray key
            = "icon:" + name.toUtf8() + ':' + QByteArray::number(pixels) + ':' + QByteArray::number(color.rgba(), 16);
        if (key != m_key) {
            QSGTexture *texture = m_cache->acquire(key, [=] { return IconLibrary::render(name, pixels, color); });
            if (!m_key.isEmpty())
                m_cache->release(m_key);
            // An empty key means no reference is held, so the destructor releases nothing and
            // hasTexture reports false.
            m_key = texture ? key : QByteArray();
            if (texture)
                m_image->setTexture(texture);
        }
        m_image->setRect(rect);
        if (m_image->texture())
            m_image->setSourceRect(QRectF(QPointF(0, 0), m_image->texture()->textureSize()));
    }

    bool hasTexture() const { return !m_key.isEmpty(); }

private:
    std::shared_ptr<SceneTextureCache> m_cache;
    QSGImageNode *m_image;
    QByteArray m_key;
};

} // namespace

NeoIconItem::NeoIconItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setImplicitSize(m_size, m_size);
}

void NeoIconItem::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    update();
    Q_EMIT nameChanged();
}

void NeoIconItem::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void NeoIconItem::setSize(qreal size)
{
    if (qFuzzyCompare(m_size, size))
        return;
    m_size = size;
    setImplicitSize(size, size);
    update();
    Q_EMIT sizeChanged();
}

bool NeoIconItem::isValid() const
{
    return !IconLibrary::path(m_name).isEmpty();
}

void NeoIconItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *NeoIconItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    QQuickWindow *win = window();
    // The icon is kept inside the item: size 20 in a 32 by 16 item gives side 16 and a rect at (8,
    // 0).
    const qreal side = std::min({ m_size, width(), height() });
    if (!win || side <= 0 || m_name.isEmpty() || !isValid()) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<IconNode *>(old);
    if (!node)
        node = new IconNode(SceneTextureCache::of(win), win->createImageNode());
    // Rounded up to whole device pixels: side 17 at ratio 1.5 is 25.5 and renders at 26.
    const int pixels = int(std::ceil(side * win->effectiveDevicePixelRatio()));
    const QRectF rect((width() - side) / 2, (height() - side) / 2, side, side);
    node->sync(m_name, pixels, m_color, rect);
    // Without a texture the node is dropped, and a later update starts again with a new one.
    if (!node->hasTexture()) {
        delete node;
        return nullptr;
    }
    return node;
}

} // namespace quendra
