#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// Colour helpers of the kit: the task palette, colour texts and content colour by brightness.
class NeoColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The ten colours every colour picker offers, in order.
    Q_PROPERTY(QVariantList palette READ paletteVariant CONSTANT)

public:
    static NeoColors &instance();
    static NeoColors *create(QQmlEngine *, QJSEngine *);

    static QList<QColor> palette();
    QVariantList paletteVariant() const;

    /// The colour's 32-bit ARGB value as decimal digits, the form tasks and templates store.
    Q_INVOKABLE static QString colorText(const QColor &color);
    /// Whether the colour counts as dark: (relative luminance + 0.05)² at most 0.15.
    Q_INVOKABLE static bool isDark(const QColor &color);
    /// White on a dark background, the main text colour on a light one.
    Q_INVOKABLE static QColor contentColorOn(const QColor &background);

private:
    NeoColors() = default;
};

} // namespace quendra
