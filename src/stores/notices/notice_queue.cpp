/*
 * Shows queued notices one after another as a small state machine. show() adds to the queue and
 * starts the sequence if nothing is on screen. Each timed phase sets a timer in setPhase(), whose
 * timeout calls advance() to enter the next phase; after the last one startNext() takes the next
 * notice. dismiss(), swipedAway() and clear() cut that sequence short.
 */
#include "notice_queue.h"

#include "neo_snackbar.h"
#include "platform/clock.h"

#include <QAccessible>
#include <QJSEngine>

namespace quendra {

NoticeQueue &NoticeQueue::instance()
{
    static NoticeQueue *queue = new NoticeQueue;
    return *queue;
}

NoticeQueue *NoticeQueue::create(QQmlEngine *, QJSEngine *)
{
    // The queue is shared by the whole process, so the QML engine must not delete it.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void NoticeQueue::show(const QString &title, const QString &message, bool isError, bool isSuccess)
{
    const Kind kind = isError ? Kind::error : isSuccess ? Kind::success : Kind::information;
    m_waiting.enqueue(Notice { title, message, kind });
    Q_EMIT waitingCountChanged();
    Q_EMIT noticeAdded();
    // In any other phase the notice just waits, and the end of the current one picks it up.
    if (m_phase == Phase::hidden)
        startNext();
}

bool NoticeQueue::dismiss()
{
    // A notice already leaving is refused too, so repeated calls cannot restart its slide.
    if (!isShowing())
        return false;
    setPhase(Phase::leaving, kSlideMs);
    return true;
}

void NoticeQueue::swipedAway()
{
    if (m_phase == Phase::hidden)
        return;
    setPhase(Phase::hidden, 0);
    startNext();
}

void NoticeQueue::clear()
{
    const bool hadWaiting = !m_waiting.isEmpty();
    m_waiting.clear();
    if (hadWaiting)
        Q_EMIT waitingCountChanged();
    if (m_phase != Phase::hidden)
        setPhase(Phase::hidden, 0);
    if (m_current) {
        m_current.reset();
        Q_EMIT currentChanged();
    }
}

QList<NoticeQueue::Notice> NoticeQueue::pending() const
{
    QList<Notice> all;
    if (m_current)
        all.append(*m_current);
    all.append(m_waiting);
    return all;
}

void NoticeQueue::setPhase(Phase phase, qint64 forMs)
{
    // A fresh timer from the current clock each time: tests may install their clock after this
    // process-wide queue was made.
    if (m_timer) {
        // Usually called from this very timer's timeout, so it may not be deleted right here.
        m_timer->stop();
        m_timer->disconnect(this);
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    // A duration of 0 leaves no timer running, as for the hidden phase, which ends only when
    // startNext() is called.
    if (forMs > 0) {
        m_timer = Clock::instance().createTimer(this);
        connect(m_timer, &Timer::timeout, this, &NoticeQueue::advance);
        m_timer->start(forMs);
    }
    // The timer has been renewed by now even if the phase is the same; only the signal is skipped.
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void NoticeQueue::advance()
{
    // An undisturbed notice takes 1000 + 2000 + 1000 = 4000 ms from entering to hidden.
    switch (m_phase) {
    case Phase::entering:
        setPhase(Phase::shown, kStayMs);
        break;
    case Phase::shown:
        setPhase(Phase::leaving, kSlideMs);
        break;
    case Phase::leaving:
        setPhase(Phase::hidden, 0);
        startNext();
        break;
    case Phase::hidden:
        break;
    }
}

void NoticeQueue::startNext()
{
    if (m_waiting.isEmpty()) {
        if (m_current) {
            m_current.reset();
            Q_EMIT currentChanged();
        }
        return;
    }
    // The new notice is set before the phase changes, so whoever reacts to the entering phase
    // already reads its text.
    m_current = m_waiting.dequeue();
    Q_EMIT waitingCountChanged();
    Q_EMIT currentChanged();
    setPhase(Phase::entering, kSlideMs);
}

void showNeoSnack(const QString &title, const QString &message, bool isError, bool isSuccess)
{
    NoticeQueue::instance().show(title, message, isError, isSuccess);
}

void NoticeQueue::announce(QObject *item)
{
    if (!item || !QAccessible::isActive())
        return;
    QAccessibleEvent event(item, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

} // namespace quendra
