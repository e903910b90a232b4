#pragma once

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// Text drawn by us so that colour effects show under every scene-graph backend: a tint laid
/// over the glyphs (colour emoji included) and a shimmer band sweeping across them.
class EffectText : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor tintColor READ tintColor WRITE setTintColor NOTIFY tintColorChanged)
    /// 0 (none) to 1: how much of tintColor covers the glyphs.
    Q_PROPERTY(qreal tintStrength READ tintStrength WRITE setTintStrength NOTIFY tintStrengthChanged)
    Q_PROPERTY(QColor shimmerColor READ shimmerColor WRITE setShimmerColor NOTIFY shimmerColorChanged)
    /// Where the shimmer band is, 0 (left of the text) to 1 (right of it); below 0 none.
    Q_PROPERTY(qreal shimmerPhase READ shimmerPhase WRITE setShimmerPhase NOTIFY shimmerPhaseChanged)

public:
    explicit EffectText(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color);
    qreal tintStrength() const { return m_tintStrength; }
    void setTintStrength(qreal strength);
    QColor shimmerColor() const { return m_shimmerColor; }
    void setShimmerColor(const QColor &color);
    qreal shimmerPhase() const { return m_shimmerPhase; }
    void setShimmerPhase(qreal phase);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();
    void fontChanged();
    void colorChanged();
    void tintColorChanged();
    void tintStrengthChanged();
    void shimmerColorChanged();
    void shimmerPhaseChanged();

private:
    void updateImplicitSize();

    QString m_text;
    QFont m_font;
    QColor m_color = Qt::black;
    QColor m_tintColor = QColor(0x64, 0x74, 0x8B);
    qreal m_tintStrength = 0;
    QColor m_shimmerColor = Qt::white;
    qreal m_shimmerPhase = -1;
};

} // namespace quendra
