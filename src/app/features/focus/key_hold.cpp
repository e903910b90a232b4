/*
 * Turns press and release calls into held() or tapped(): press() starts a timer, and whichever of
 * timeout or release() first finds the down flag set clears it and emits its signal.
 */
#include "key_hold.h"

#include "platform/clock.h"

namespace quendra {

KeyHold::KeyHold(QObject *parent)
    : QObject(parent)
{ }

void KeyHold::setHoldMs(int ms)
{
    if (ms == m_holdMs)
        return;
    m_holdMs = ms;
    Q_EMIT holdMsChanged();
}

void KeyHold::setHoldEnabled(bool enabled)
{
    if (enabled == m_holdEnabled)
        return;
    m_holdEnabled = enabled;
    Q_EMIT holdEnabledChanged();
}

void KeyHold::setDown(bool down)
{
    if (down == m_down)
        return;
    m_down = down;
    Q_EMIT downChanged();
}

void KeyHold::press()
{
    // m_pressed stays set after a hold, so key repeats cannot begin a new press.
    if (m_pressed)
        return;
    m_pressed = true;
    setDown(true);
    // Made on the first press so a test's clock, installed after the screen, drives it.
    if (!m_timer) {
        m_timer = Clock::instance().createTimer(this);
        connect(m_timer, &Timer::timeout, this, &KeyHold::onTimeout);
    }
    m_timer->start(m_holdMs);
}

void KeyHold::onTimeout()
{
    // With holds disabled the down flag survives the timeout, leaving the release to count as a
    // tap.
    if (!m_down || !m_holdEnabled)
        return;
    setDown(false);
    Q_EMIT held();
}

void KeyHold::release()
{
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_timer)
        m_timer->stop();
    if (!m_down)
        return;
    setDown(false);
    Q_EMIT tapped();
}

void KeyHold::cancel()
{
    m_pressed = false;
    if (m_timer)
        m_timer->stop();
    setDown(false);
}

} // namespace quendra
