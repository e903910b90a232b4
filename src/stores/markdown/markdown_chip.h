#pragma once

#include <QObject>
#include <QTextObjectInterface>

namespace quendra {

/// Draws a tag (#word) as a small green chip inside a line of text: a bookmark outline and
/// the word in white.
class MarkdownChip : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr int objectType = QTextFormat::UserObject + 1;
    static constexpr int tagProperty = QTextFormat::UserProperty + 1;

    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
        const QTextFormat &format) override;
};

} // namespace quendra
