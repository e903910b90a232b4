#pragma once

#include "rewards/gacha_draw.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace quendra {

class Timer;

/// The timeline of a draw's reveal dialog. One result: the mystery card shakes for 1000 ms,
/// then turns into the result (800 ms) and a tap closes. Ten results: the grid bounces for
/// 1200 ms, the title fades in (600 ms), then the cards turn one every 100 ms (400 ms each) and
/// only after the tenth has started may the dialog close. Driven by the injectable clock, the
/// motion too (about 60 steps a second until the last movement ends): the dialog only draws
/// these values, so what moves and what the timeline says never drift apart.
class GachaRevealState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QStringList rewardNames READ rewardNames WRITE setRewardNames NOTIFY resultsChanged)
    /// Each result's chance in percent.
    Q_PROPERTY(QList<double> chances READ chances WRITE setChances NOTIFY resultsChanged)
    /// Each result's grade (a RewardRarity index).
    Q_PROPERTY(QList<int> rarities READ rarities NOTIFY resultsChanged)
    /// More than one result: the ten-fold reveal.
    Q_PROPERTY(bool multi READ multi NOTIFY resultsChanged)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)
    Q_PROPERTY(bool isRevealed READ isRevealed NOTIFY isRevealedChanged)
    /// Cards of the ten-fold reveal that have started turning.
    Q_PROPERTY(int revealedCount READ revealedCount NOTIFY revealedCountChanged)
    /// A tap now closes the dialog.
    Q_PROPERTY(bool canClose READ canClose NOTIFY canCloseChanged)

    // The motion at this moment.
    /// The shake's (bounce's) linear value, 0 to 1.
    Q_PROPERTY(double shake READ shake NOTIFY frameChanged)
    /// The reveal's linear value, 0 to 1 (the title and glow of the ten-fold reveal fade with it).
    Q_PROPERTY(double revealProgress READ revealProgress NOTIFY frameChanged)
    /// The glow behind a single result: ease-out-back of the reveal.
    Q_PROPERTY(double glowScale READ glowScale NOTIFY frameChanged)
    /// A single result card: elastic-out of the reveal.
    Q_PROPERTY(double resultScale READ resultScale NOTIFY frameChanged)
    /// Milliseconds since opening as the motion shows them (cardScale and cardOpacity take it).
    Q_PROPERTY(int elapsedMs READ elapsedMs NOTIFY frameChanged)
    /// The close hint (single) or close button (ten-fold), fading in with the reveal or the last card.
    Q_PROPERTY(double closeOpacity READ closeOpacity NOTIFY frameChanged)

public:
    static constexpr int singleShakeMs = 1000;
    static constexpr int singleRevealMs = 800;
    static constexpr int multiShakeMs = 1200;
    static constexpr int multiRevealMs = 600;
    static constexpr int cardGapMs = 100;
    static constexpr int cardTurnMs = 400;

    explicit GachaRevealState(QObject *parent = nullptr);

    QStringList rewardNames() const { return m_rewardNames; }
    void setRewardNames(const QStringList &names);
    QList<double> chances() const { return m_chances; }
    void setChances(const QList<double> &chances);
    void setResults(const QList<GachaResult> &results);
    QList<int> rarities() const;
    bool multi() const { return m_rewardNames.size() > 1; }
    int shakeMs() const { return multi() ? multiShakeMs : singleShakeMs; }
    int revealMs() const { return multi() ? multiRevealMs : singleRevealMs; }
    /// When the last movement ends, after opening.
    int totalMs() const;
    bool started() const { return m_started; }
    bool isRevealed() const { return m_isRevealed; }
    int revealedCount() const { return m_revealedCount; }
    bool canClose() const;

    double shake() const;
    double revealProgress() const;
    double glowScale() const;
    double resultScale() const;
    double closeOpacity() const;
    int elapsedMs() const { return int(m_elapsedMs); }
    /// A card of the ten-fold reveal atMs after opening: elastic-out scale and linear fade of
    /// its turn. Numbers, not lists: the dialog reads them for every card on every frame.
    Q_INVOKABLE double cardScale(int card, int atMs) const;
    Q_INVOKABLE double cardOpacity(int card, int atMs) const;
    QList<double> cardScales() const;
    QList<double> cardOpacities() const;

    /// The dialog is on screen: the timeline runs from now (once).
    Q_INVOKABLE void start();
    /// The dialog is opening in item's window: the timeline starts once a frame showing it has
    /// been presented (at once without a window).
    Q_INVOKABLE void startWhenShown(QQuickItem *item);
    /// A tap anywhere (or going back): asks the dialog to close once it may.
    Q_INVOKABLE void tap();
    /// The dialog has closed (or gone); whoever waits for the draw goes on.
    Q_INVOKABLE void markClosed();

Q_SIGNALS:
    void resultsChanged();
    void startedChanged();
    void isRevealedChanged();
    void revealedCountChanged();
    void canCloseChanged();
    void frameChanged();
    /// The dialog should close now.
    void closeRequested();
    /// The dialog has closed.
    void closed();

private:
    static QCoro::Task<> _runTimeline(QPointer<GachaRevealState> self);
    void _frame();
    /// Linear progress of a movement of lengthMs that starts startMs after opening.
    double progressOf(qint64 startMs, qint64 lengthMs) const;
    void setRevealed();
    void setRevealedCount(int count);

    QStringList m_rewardNames;
    QList<double> m_chances;
    bool m_started = false;
    bool m_isRevealed = false;
    int m_revealedCount = 0;
    bool m_closed = false;
    qint64 m_openedAt = 0;
    qint64 m_elapsedMs = 0;
    QPointer<Timer> m_frameTimer;
    QMetaObject::Connection m_shownConnection;
    int m_swapsToWait = 0;
};

} // namespace quendra
