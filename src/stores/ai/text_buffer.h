#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// An observable, editable text that a screen owns and hands to the AI client, which appends
/// the streamed answer to it fragment by fragment.
class TextBuffer : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit TextBuffer(QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    /// Adds fragment at the end; observers hear of it once.
    Q_INVOKABLE void append(const QString &fragment);
    Q_INVOKABLE void clear() { setText(QString()); }

Q_SIGNALS:
    void textChanged();

private:
    QString m_text;
};

} // namespace quendra
