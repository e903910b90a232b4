/*
 * Declares the QML icon item, whose three writable properties feed updatePaintNode. Setters
 * request a repaint, and the node is built or refreshed later, during scene-graph synchronisation.
 */
#pragma once

#include <QColor>
#include <QQuickItem>

namespace quendra {

/// A kit icon by name (`NeoIcon { name: "rocket"; color: Theme.accent; size: 20 }`), drawn from
/// shared cached textures. Names: IconLibrary::names().
class NeoIconItem : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(NeoIcon)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY nameChanged)

public:
    explicit NeoIconItem(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal size() const { return m_size; }
    void setSize(qreal size);
    // Depends on the name alone, which is why the valid property notifies through nameChanged.
    bool isValid() const;

Q_SIGNALS:
    void nameChanged();
    void colorChanged();
    void sizeChanged();

protected:
    // With the threaded render loop this runs on the render thread while the GUI thread is
    // blocked, so reading the members needs no lock.
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QString m_name;
    QColor m_color = QColor(0x0F, 0x17, 0x2A);
    qreal m_size = 24;
};

} // namespace quendra
