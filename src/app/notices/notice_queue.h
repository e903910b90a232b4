#pragma once

#include <QObject>
#include <QQueue>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// The queue behind showNeoSnack: the overlay layer shows its current notice.
class NoticeQueue : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class Kind { information, success, error };
    Q_ENUM(Kind)

    struct Notice
    {
        QString title;
        QString message;
        Kind kind = Kind::information;
    };

    static NoticeQueue &instance();
    static NoticeQueue *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void show(const QString &title, const QString &message, bool isError = false, bool isSuccess = false);

    /// Notices waiting or on show, oldest first (tests read it).
    QList<Notice> pending() const { return m_queue; }

Q_SIGNALS:
    void noticeAdded();

private:
    NoticeQueue() = default;
    QQueue<Notice> m_queue;
};

} // namespace quendra
