#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quendra {

class Timer;

/// Tells a tap of a key from a hold, the way a pointer's tap and long press differ: a key held
/// for holdMs is a hold (its release then does nothing), a shorter press is a tap on release.
/// Without holdEnabled a long hold is still a tap when released. Repeats of a held key are
/// ignored, so feed it every press and release.
class KeyHold : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int holdMs READ holdMs WRITE setHoldMs NOTIFY holdMsChanged)
    Q_PROPERTY(bool holdEnabled READ holdEnabled WRITE setHoldEnabled NOTIFY holdEnabledChanged)
    /// The key is down and has not yet counted as a hold.
    Q_PROPERTY(bool down READ down NOTIFY downChanged)

public:
    explicit KeyHold(QObject *parent = nullptr);

    int holdMs() const { return m_holdMs; }
    void setHoldMs(int ms);
    bool holdEnabled() const { return m_holdEnabled; }
    void setHoldEnabled(bool enabled);
    bool down() const { return m_down; }

    Q_INVOKABLE void press();
    Q_INVOKABLE void release();
    /// Forgets a press without a tap (focus left, the screen closed).
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void holdMsChanged();
    void holdEnabledChanged();
    void downChanged();
    void tapped();
    void held();

private:
    void setDown(bool down);
    void onTimeout();

    int m_holdMs = 500;
    bool m_holdEnabled = true;
    bool m_down = false;
    /// Down since the last press, including after it counted as a hold.
    bool m_pressed = false;
    QPointer<Timer> m_timer;
};

} // namespace quendra
