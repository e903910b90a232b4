#pragma once

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace quendra {

class Timer;

/// The notices behind showNeoSnack, one on show at a time: each slides in for a second, stays
/// two, and slides out for a second; the next waiting one follows. The overlay animates what
/// `phase` says. Timed by the injectable clock.
class NoticeQueue : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    /// A notice is entering or fully shown (going back dismisses it instead).
    Q_PROPERTY(bool showing READ isShowing NOTIFY phaseChanged)
    Q_PROPERTY(QString title READ title NOTIFY currentChanged)
    Q_PROPERTY(QString message READ message NOTIFY currentChanged)
    Q_PROPERTY(Kind kind READ kind NOTIFY currentChanged)
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY waitingCountChanged)
    Q_PROPERTY(int slideMs READ slideMs CONSTANT)
    Q_PROPERTY(int stayMs READ stayMs CONSTANT)

public:
    enum class Kind { information, success, error };
    Q_ENUM(Kind)
    enum class Phase { hidden, entering, shown, leaving };
    Q_ENUM(Phase)

    struct Notice
    {
        QString title;
        QString message;
        Kind kind = Kind::information;
    };

    static constexpr int kSlideMs = 1000;
    static constexpr int kStayMs = 2000;

    static NoticeQueue &instance();
    static NoticeQueue *create(QQmlEngine *, QJSEngine *);

    /// Queues a notice; an error wins over a success.
    Q_INVOKABLE void show(const QString &title, const QString &message, bool isError = false, bool isSuccess = false);
    /// The same as show(), under the name screens know.
    Q_INVOKABLE void showNeoSnack(
        const QString &title, const QString &message, bool isError = false, bool isSuccess = false)
    {
        show(title, message, isError, isSuccess);
    }
    /// Slides the notice on show out now. False when none is entering or shown.
    Q_INVOKABLE bool dismiss();
    /// Tells assistive technology that the notice item is showing, so a screen reader reads it.
    Q_INVOKABLE static void announce(QObject *item);
    /// The user swiped the notice off the screen: it is gone at once and the next one starts.
    Q_INVOKABLE void swipedAway();
    /// Hides the notice on show and drops every waiting one.
    Q_INVOKABLE void clear();

    Phase phase() const { return m_phase; }
    bool isShowing() const { return m_phase == Phase::entering || m_phase == Phase::shown; }
    QString title() const { return m_current ? m_current->title : QString(); }
    QString message() const { return m_current ? m_current->message : QString(); }
    Kind kind() const { return m_current ? m_current->kind : Kind::information; }
    int waitingCount() const { return int(m_waiting.size()); }
    int slideMs() const { return kSlideMs; }
    int stayMs() const { return kStayMs; }

    /// The notice on show (entering, shown or leaving), if any.
    std::optional<Notice> current() const { return m_current; }
    /// Notices on show or waiting, oldest first.
    QList<Notice> pending() const;

Q_SIGNALS:
    void phaseChanged();
    void currentChanged();
    void waitingCountChanged();
    void noticeAdded();

private:
    NoticeQueue() = default;
    void setPhase(Phase phase, qint64 forMs);
    void advance();
    void startNext();

    Phase m_phase = Phase::hidden;
    std::optional<Notice> m_current;
    QQueue<Notice> m_waiting;
    QPointer<Timer> m_timer;
};

} // namespace quendra
