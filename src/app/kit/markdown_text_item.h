#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QTextFormat>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QTextDocument;

namespace quendra {

class MarkdownChip;

/// One line of markdown text with its inline markup: bold-italic, bold, italic, strike-through
/// and code runs, and tags drawn as chips inside the line. Wraps at the item's width.
class MarkdownTextItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MarkdownText)

    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    /// Plain runs and code runs.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY styleChanged)
    /// Bold, italic and strike-through runs take the colour of the place the text is shown in.
    Q_PROPERTY(QColor ambientColor READ ambientColor WRITE setAmbientColor NOTIFY styleChanged)
    Q_PROPERTY(bool bold READ bold WRITE setBold NOTIFY styleChanged)
    Q_PROPERTY(int pixelSize READ pixelSize WRITE setPixelSize NOTIFY styleChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY styleChanged)
    /// Space above and below the text.
    Q_PROPERTY(qreal verticalPadding READ verticalPadding WRITE setVerticalPadding NOTIFY styleChanged)
    /// Distance from the top to the first line's baseline.
    Q_PROPERTY(qreal firstBaseline READ firstBaseline NOTIFY layoutChanged)
    /// The runs, as {"style", "text"} maps (inspection and tests).
    Q_PROPERTY(QVariantList spans READ spans NOTIFY textChanged)

public:
    /// Marks struck-through runs. The line is drawn by the item: Qt places the font's own line
    /// badly for the CJK font (mostly invisible).
    static constexpr int strikeProperty = QTextFormat::UserProperty + 2;

    explicit MarkdownTextItem(QQuickItem *parent = nullptr);
    ~MarkdownTextItem() override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor color() const { return m_color; }
    void setColor(const QColor &value);
    QColor ambientColor() const { return m_ambientColor; }
    void setAmbientColor(const QColor &value);
    bool bold() const { return m_bold; }
    void setBold(bool value);
    int pixelSize() const { return m_pixelSize; }
    void setPixelSize(int value);
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString &value);
    qreal verticalPadding() const { return m_verticalPadding; }
    void setVerticalPadding(qreal value);
    qreal firstBaseline() const { return m_firstBaseline; }
    QVariantList spans() const;

    /// The laid-out document (tests read its formats).
    const QTextDocument *document() const { return m_document.get(); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();
    void styleChanged();
    void layoutChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void rebuild();
    void drawStrikeLines(QPainter *painter) const;
    void relayout();

    std::unique_ptr<QTextDocument> m_document;
    MarkdownChip *m_chip;
    QString m_text;
    QColor m_color = QColor(0xFF424242);
    QColor m_ambientColor = Qt::black;
    bool m_bold = false;
    int m_pixelSize = 16;
    QString m_fontFamily;
    qreal m_verticalPadding = 0;
    qreal m_firstBaseline = 0;
};

} // namespace quendra
