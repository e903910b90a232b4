#pragma once

#include "box_shadow.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// The kit's shadow recipes. QML gets them as lists of {color, offsetX, offsetY, blur, spread}
/// maps for `NeoShadow.shadows`.
class NeoShadows : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor defaultColor READ defaultColor CONSTANT)

public:
    static NeoShadows &instance();
    static NeoShadows *create(QQmlEngine *, QJSEngine *);

    /// #0F172A at alpha 0x12, the colour of the default form.
    static QColor defaultColor() { return QColor(0x0F, 0x17, 0x2A, 0x12); }
    /// The two-layer soft shadow made from one colour.
    static QList<BoxShadow> regularShadows(const QColor &color = defaultColor());
    /// A lifted look for dialogs and menus, in the usual elevation steps (black key and ambient light).
    static QList<BoxShadow> elevationShadows(qreal elevation);

    Q_INVOKABLE QVariantList regular() const { return toVariant(regularShadows()); }
    Q_INVOKABLE QVariantList regular(const QColor &color) const { return toVariant(regularShadows(color)); }
    Q_INVOKABLE QVariantList elevation(qreal elevation) const { return toVariant(elevationShadows(elevation)); }

    static QVariantList toVariant(const QList<BoxShadow> &shadows);
    /// Reads the QML form back; entries that are not maps are skipped.
    static QList<BoxShadow> fromVariant(const QVariantList &list);

private:
    NeoShadows() = default;
};

} // namespace quendra
