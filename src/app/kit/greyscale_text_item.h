#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// Text (an emoji, typically) drawn in greys: each pixel's colour becomes its luminance
/// (0.2126 R + 0.7152 G + 0.0722 B), its opacity stays. Completed tasks show their emoji so.
class GreyscaleTextItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(GreyscaleText)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int pixelSize READ pixelSize WRITE setPixelSize NOTIFY pixelSizeChanged)

public:
    explicit GreyscaleTextItem(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    int pixelSize() const { return m_pixelSize; }
    void setPixelSize(int size);

    /// source with every pixel replaced by its luminance grey (premultiplied ARGB in and out).
    static QImage toGreyscale(const QImage &source);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();
    void pixelSizeChanged();

private:
    QFont font() const;
    void relayout();

    QString m_text;
    int m_pixelSize = 20;
    QImage m_cache;
    qreal m_cacheScale = 0;
};

} // namespace quendra
