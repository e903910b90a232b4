#pragma once

#include "box_shadow.h"

#include <QList>
#include <QQuickItem>
#include <QVariantList>

namespace quendra {

/// Soft shadows under a rounded box the size of this item (place it under the box, same geometry).
/// Drawn from shared, cached blurred masks as scene-graph image nodes, so it renders under every
/// backend (software included) and many boxes cost little.
class NeoShadowItem : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(NeoShadow)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    /// Layers as {color, offsetX, offsetY, blur, spread} maps, drawn first to last (NeoShadows.regular()).
    Q_PROPERTY(QVariantList shadows READ shadows WRITE setShadows NOTIFY shadowsChanged)
    /// The box drawn over the shadow is opaque: what it hides is not drawn (much cheaper).
    Q_PROPERTY(bool opaqueBox READ opaqueBox WRITE setOpaqueBox NOTIFY opaqueBoxChanged)

public:
    explicit NeoShadowItem(QQuickItem *parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QVariantList shadows() const { return m_shadowsVariant; }
    void setShadows(const QVariantList &shadows);
    QList<BoxShadow> boxShadows() const { return m_shadows; }
    bool opaqueBox() const { return m_opaqueBox; }
    void setOpaqueBox(bool opaque);
    void setBoxShadows(const QList<BoxShadow> &shadows);

Q_SIGNALS:
    void radiusChanged();
    void shadowsChanged();
    void opaqueBoxChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    qreal m_radius = 0;
    bool m_opaqueBox = false;
    QVariantList m_shadowsVariant;
    QList<BoxShadow> m_shadows;
};

} // namespace quendra
