#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The parsed form of a markdown text for the renderer: parsed again whenever the text changes.
class MarkdownDocument : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    /// Top-level nodes as {"type", "data"} maps.
    Q_PROPERTY(QVariantList nodes READ nodes NOTIFY nodesChanged)

public:
    explicit MarkdownDocument(QObject *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);
    QVariantList nodes() const { return m_nodes; }

Q_SIGNALS:
    void sourceChanged();
    void nodesChanged();

private:
    QString m_source;
    QVariantList m_nodes;
};

} // namespace quendra
