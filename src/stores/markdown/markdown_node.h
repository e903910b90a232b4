#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace quendra {

/// One block of a markdown text. data depends on type:
///  - "paragraph": the line, trimmed (QString; empty for a blank line)
///  - "header": {"level": 1..6, "text"}
///  - "hr": nothing
///  - "code": {"language", "code"}
///  - "image": {"alt", "src"}
///  - "ul", "ol", "todo": the items (QVariantList of item nodes in variant form)
///  - "ul_item", "ol_item", "todo_item": {"text", "number" (ol only), "children" (a list holding
///    one list node, when nested), "checked" (todo only)}
struct MarkdownNode
{
    QString type;
    QVariant data;

    /// {"type": type, "data": data}: the form nested nodes are stored in and QML reads.
    QVariantMap toVariant() const;
    static MarkdownNode fromVariant(const QVariant &value);
};

} // namespace quendra
