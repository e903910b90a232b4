#pragma once

#include "features/tasks/todo_store_state.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quendra {

class Timer;
class TodoController;

/// How many tasks the current combo holds and how long it stays alive, refreshed every second
/// and whenever the task list changes.
class ComboCountdownState : public quendra::TodoStoreState
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY remainingSecondsChanged)
    Q_PROPERTY(int comboCount READ comboCount NOTIFY comboCountChanged)
    /// Something to show: a combo of at least one task that is still alive.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY remainingSecondsChanged)
    /// The last 300 seconds, shown in the warning colour.
    Q_PROPERTY(bool warning READ warning NOTIFY remainingSecondsChanged)

public:
    static constexpr int warningSeconds = 300;

    explicit ComboCountdownState(QObject *parent = nullptr);
    explicit ComboCountdownState(TodoController *store, QObject *parent = nullptr);

    int remainingSeconds() const { return m_remainingSeconds; }
    int comboCount() const { return m_comboCount; }
    bool shown() const { return m_comboCount >= 1 && m_remainingSeconds >= 1; }
    QString timeText() const { return _formatTime(m_remainingSeconds); }
    bool warning() const { return m_remainingSeconds < warningSeconds; }

    /// Whole minutes, ":", seconds padded to two digits (59:59, 4:05, 0:09).
    static QString _formatTime(int secs);
    void _updateRemainingTime();

Q_SIGNALS:
    void remainingSecondsChanged();
    void comboCountChanged();
    void shownChanged();

protected:
    void attachStore(TodoController *store) override;

private:
    void _updateCombo();
    void _set(int *field, int value, void (ComboCountdownState::*signal)());

    Timer *m_timer = nullptr;
    int m_remainingSeconds = 0;
    int m_comboCount = 0;
};

} // namespace quendra
