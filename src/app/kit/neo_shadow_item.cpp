/*
 * Draws a stack of soft box shadows as scene-graph nodes. Setters and size changes request a
 * repaint; updatePaintNode then turns each shadow into a ShadowLayout for the current size, radius
 * and pixel ratio, and keeps one ShadowLayerNode per non-empty layout under a plain root. Each
 * layer borrows its mask texture from the window's SceneTextureCache, which asks ShadowMaskCache
 * for the image on a miss, and spreads it over the layout's patches.
 */
#include "neo_shadow_item.h"

#include "neo_shadows.h"
#include "scene_texture_cache.h"
#include "shadow_mask.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGOpacityNode>

namespace quendra {

namespace {

QByteArray textureKey(const ShadowMaskKey &key)
{
    // Alpha is left out because layoutShadow forces rgb opaque and passes the alpha on as the
    // layer's opacity, so shadows that differ only in alpha share one texture.
    return QByteArray("shadow:") + QByteArray::number(key.shapeWidth) + 'x' + QByteArray::number(key.shapeHeight) + ':'
        + QByteArray::number(key.radius) + ':' + QByteArray::number(key.sigmaCenti) + ':'
        + QByteArray::number(key.rgb, 16);
}

// One layer: an opacity node (the colour's alpha) over the mask's patches.
class ShadowLayerNode : public QSGOpacityNode
{
public:
    ShadowLayerNode(std::shared_ptr<SceneTextureCache> cache)
        : m_cache(std::move(cache))
    { }
    ~ShadowLayerNode() override { releaseTexture(); }

    void sync(QQuickWindow *window, const ShadowLayout &layout)
    {
        const QByteArray key = textureKey(layout.key);
        // Resizing often keeps the key: with radius 12 and blur reach 28 device pixels, an axis
        // long enough to stretch has a shape of 2 * (12 + 28) + 4 = 84 pixels whatever its length,
        // and only the rects below change.
        if (key != m_key) {
            releaseTexture();
            const ShadowMaskKey maskKey = layout.key;
            m_texture = m_cache->acquire(key, [maskKey] { return ShadowMaskCache::instance().image(maskKey); });
            m_key = m_texture ? key : QByteArray();
        }
        setOpacity(layout.opacity);
        // The software renderer reads an image node's texture as soon as the node joins the
        // tree: only nodes with their texture and rects set are added, and none without a texture.
        const qsizetype wanted = m_texture ? layout.patches.size() : 0;
        while (m_images.size() > wanted)
            delete m_images.takeLast();
        for (qsizetype i = 0; i < wanted; ++i) {
            const bool added = i >= m_images.size();
            QSGImageNode *node = added ? window->createImageNode() : m_images[i];
            if (added) {
                node->setOwnsTexture(false);
                // Each pixel takes a single texel, so a patch does not blend in texels from beyond
                // its source rect.
                node->setFiltering(QSGTexture::Nearest);
            }
            if (node->texture() != m_texture)
                node->setTexture(m_texture);
            node->setRect(layout.patches[i].target);
            node->setSourceRect(layout.patches[i].source);
            if (added) {
                appendChildNode(node);
                m_images.append(node);
            }
        }
    }

private:
    void releaseTexture()
    {
        if (!m_key.isEmpty())
            m_cache->release(m_key);
        // With the key cleared, a second call releases nothing, which keeps one release per
        // acquire.
        m_key.clear();
        m_texture = nullptr;
    }

    std::shared_ptr<SceneTextureCache> m_cache;
    QByteArray m_key;
    QSGTexture *m_texture = nullptr;
    QList<QSGImageNode *> m_images; // owned as children
};

} // namespace

NeoShadowItem::NeoShadowItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setBoxShadows(NeoShadows::regularShadows());
}

void NeoShadowItem::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    update();
    Q_EMIT radiusChanged();
}

void NeoShadowItem::setOpaqueBox(bool opaque)
{
    if (m_opaqueBox == opaque)
        return;
    m_opaqueBox = opaque;
    update();
    Q_EMIT opaqueBoxChanged();
}

void NeoShadowItem::setShadows(const QVariantList &shadows)
{
    // Parsed layers are compared, so a list that differs only in form, such as blur -3 where 0
    // stood, replaces the stored variant without a repaint or signal.
    const QList<BoxShadow> parsed = NeoShadows::fromVariant(shadows);
    m_shadowsVariant = shadows;
    if (parsed == m_shadows)
        return;
    m_shadows = parsed;
    update();
    Q_EMIT shadowsChanged();
}

void NeoShadowItem::setBoxShadows(const QList<BoxShadow> &shadows)
{
    if (shadows == m_shadows && !m_shadowsVariant.isEmpty())
        return;
    m_shadows = shadows;
    m_shadowsVariant = NeoShadows::toVariant(shadows);
    update();
    Q_EMIT shadowsChanged();
}

void NeoShadowItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *NeoShadowItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    QQuickWindow *win = window();
    if (!win || width() <= 0 || height() <= 0 || m_shadows.isEmpty()) {
        delete old;
        return nullptr;
    }
    QSGNode *root = old ? old : new QSGNode;
    auto cache = SceneTextureCache::of(win);
    const qreal dpr = win->effectiveDevicePixelRatio();
    const QSizeF box = size();

    QList<ShadowLayout> layouts;
    // Empty layouts get no node, so child positions follow the visible layers, not the shadow
    // list: if the first of two shadows is fully transparent, the second uses child 0.
    for (const BoxShadow &shadow : std::as_const(m_shadows)) {
        ShadowLayout layout = layoutShadow(box, m_radius, shadow, dpr, m_opaqueBox);
        if (!layout.isEmpty())
            layouts.append(layout);
    }
    // The child count must equal the layout count before the sync loop, which indexes layouts by
    // child position.
    while (root->childCount() > layouts.size()) {
        QSGNode *last = root->lastChild();
        root->removeChildNode(last);
        delete last;
    }
    while (root->childCount() < layouts.size())
        root->appendChildNode(new ShadowLayerNode(cache));
    int i = 0;
    // Child order is paint order, so the first layer lies lowest. The cast relies on the root
    // having no children but ShadowLayerNodes.
    for (QSGNode *child = root->firstChild(); child; child = child->nextSibling(), ++i)
        static_cast<ShadowLayerNode *>(child)->sync(win, layouts[i]);
    return root;
}

} // namespace quendra
