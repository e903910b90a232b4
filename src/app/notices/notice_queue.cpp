/*
 * Notices from showNeoSnack and from QML land in one process-wide queue, and noticeAdded is
 * emitted once the notice is in it.
 */
#include "notice_queue.h"

#include "neo_snackbar.h"

#include <QJSEngine>

namespace quendra {

NoticeQueue &NoticeQueue::instance()
{
    static NoticeQueue *queue = new NoticeQueue;
    return *queue;
}

NoticeQueue *NoticeQueue::create(QQmlEngine *, QJSEngine *)
{
    // Keeps the QML engine from deleting the static that C++ callers share.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void NoticeQueue::show(const QString &title, const QString &message, bool isError, bool isSuccess)
{
    // isError wins when both flags are set.
    const Kind kind = isError ? Kind::error : isSuccess ? Kind::success : Kind::information;
    m_queue.enqueue(Notice{title, message, kind});
    Q_EMIT noticeAdded();
}

void showNeoSnack(const QString &title, const QString &message, bool isError, bool isSuccess)
{
    NoticeQueue::instance().show(title, message, isError, isSuccess);
}

} // namespace quendra
