/*
 * Types a text by counting timer steps. Each step shows one more grapheme, then come the blink
 * steps, then a single-shot pause that ends in finished(). The phase decides what a timeout means,
 * and shownText() and cursorVisible() are derived from phase and step.
 */
#include "typing_timeline.h"

#include "platform/clock.h"

#include <QTextBoundaryFinder>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Cutting only at these offsets keeps surrogate pairs and combined emoji whole. For "a😄" the ends
// are 1 and 3. Empty text has none.
QList<qsizetype> graphemeEnds(const QString &text)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        ends.append(finder.position());
    return ends;
}

} // namespace

TypingTimeline::TypingTimeline(QObject *parent)
    : QObject(parent)
    , m_timer(Clock::instance().createTimer(this))
{
    connect(m_timer, &Timer::timeout, this, &TypingTimeline::onTimeout);
}

QString TypingTimeline::shownText() const
{
    switch (m_phase) {
    case Phase::idle:
        return {};
    case Phase::typing:
        // The step runs past the last grapheme while blinking, hence the cap. With no graphemes
        // the index is -1, for which value() gives 0 and so an empty string.
        return m_step == 0 ? QString() : m_text.left(m_ends.value(std::min<qsizetype>(m_step, m_ends.size()) - 1));
    case Phase::pausing:
    case Phase::settled:
        return m_text;
    }
    return {};
}

bool TypingTimeline::cursorVisible() const
{
    if (m_phase != Phase::typing || m_step == 0)
        return false;
    const int length = int(m_ends.size());
    // After the last character the cursor blinks: shown on every second step.
    return m_step <= length || (m_step - length) % 2 == 0;
}

void TypingTimeline::show(const QString &text)
{
    // The idle check matters for empty text: after stop() m_text is empty too, and show() would
    // otherwise never start or finish.
    if (m_phase != Phase::idle && text == m_text)
        return;
    restart(text);
}

void TypingTimeline::restart(const QString &text)
{
    const bool newText = text != m_text;
    m_text = text;
    m_ends = graphemeEnds(text);
    m_step = 0;
    m_phase = Phase::typing;
    m_timer->stop();
    m_timer->setSingleShot(false);
    m_timer->start(stepMs);
    if (newText)
        Q_EMIT textChanged();
    Q_EMIT stepped();
}

void TypingTimeline::stop()
{
    m_timer->stop();
    const bool hadText = !m_text.isEmpty();
    m_text.clear();
    m_ends.clear();
    m_step = 0;
    m_phase = Phase::idle;
    if (hadText)
        Q_EMIT textChanged();
    Q_EMIT stepped();
}

void TypingTimeline::onTimeout()
{
    if (m_phase == Phase::pausing) {
        // Set before the signal, as a handler may call show() and start a new text; setting it
        // afterwards would overwrite that typing phase.
        m_phase = Phase::settled;
        Q_EMIT finished();
        return;
    }
    if (m_phase != Phase::typing)
        return;
    ++m_step;
    // With 3 graphemes this is step 11, at 1100 ms; finished() follows 1000 ms later.
    if (m_step >= int(m_ends.size()) + blinkSteps) {
        m_phase = Phase::pausing;
        m_timer->stop();
        m_timer->setSingleShot(true);
        m_timer->start(pauseMs);
    }
    Q_EMIT stepped();
}

} // namespace quendra
