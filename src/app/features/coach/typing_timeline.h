#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quendra {

class Timer;

/// A text typed out one character (grapheme) per step with an underscore cursor, which blinks a
/// few more steps once the text is complete; a second after that, finished(). Runs on the
/// injectable clock. The animation belongs to its text: showing the same text again keeps it.
class TypingTimeline : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a page state")

    /// The whole text being typed.
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    /// The part typed so far (the whole text once typing ended).
    Q_PROPERTY(QString shownText READ shownText NOTIFY stepped)
    Q_PROPERTY(bool cursorVisible READ cursorVisible NOTIFY stepped)
    /// Typing or blinking; false once the text stands complete (and when idle).
    Q_PROPERTY(bool running READ running NOTIFY stepped)

public:
    static constexpr qint64 stepMs = 100;
    static constexpr int blinkSteps = 8;
    static constexpr qint64 pauseMs = 1000;

    explicit TypingTimeline(QObject *parent = nullptr);

    QString text() const { return m_text; }
    QString shownText() const;
    bool cursorVisible() const;
    bool running() const { return m_phase == Phase::typing; }
    /// The finished action has run for the current text.
    bool settled() const { return m_phase == Phase::settled; }

    /// Types text, unless that very text is already typing or typed.
    void show(const QString &text);
    /// Types text from the beginning whatever ran before.
    void restart(const QString &text);
    /// Shows nothing and will not finish.
    void stop();

Q_SIGNALS:
    void textChanged();
    void stepped();
    /// One pause after the typing ended.
    void finished();

private:
    enum class Phase { idle, typing, pausing, settled };

    void onTimeout();

    Timer *m_timer;
    QString m_text;
    /// End offset of each grapheme of m_text.
    QList<qsizetype> m_ends;
    int m_step = 0;
    Phase m_phase = Phase::idle;
};

} // namespace quendra
