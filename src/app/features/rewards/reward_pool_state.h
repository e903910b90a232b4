#pragma once

#include "reward_pool_summary_model.h"
#include "reward_store_state.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The pool editor's logic: the summary of the reward store's pool and the edits, each of which
/// saves the whole new list; the screen changes when the store holds the backend's answer.
class RewardPoolState : public quendra::RewardStoreState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendra::RewardPoolSummaryModel *entries READ entries CONSTANT)
    /// The pool is missing or holds nothing.
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)
    /// The text of the input field.
    Q_PROPERTY(QString rewardInput READ rewardInput WRITE setRewardInput NOTIFY rewardInputChanged)
    /// "奖励太长（最多 1000 字）" or "奖励太多（最多 1000 个）" once adding the input would break
    /// the backend's caps; empty otherwise.
    Q_PROPERTY(QString rewardInputError READ rewardInputError NOTIFY rewardInputErrorChanged)
    /// The pool holds as many entries as it may: no reward can be weighted up.
    Q_PROPERTY(bool full READ full NOTIFY rewardInputErrorChanged)

public:
    explicit RewardPoolState(QObject *parent = nullptr);

    RewardPoolSummaryModel *entries() { return &m_entries; }
    bool empty() const { return m_entries.rowCount() == 0; }
    QString rewardInput() const { return m_rewardInput; }
    void setRewardInput(const QString &text);
    QString rewardInputError() const;
    bool full() const;

    /// Adds every non-blank line of the input (as typed) to the pool and empties the input.
    /// False, with nothing sent, when the input is blank or rewardInputError is set.
    Q_INVOKABLE bool addRewards();
    /// One more copy of text: a higher chance; nothing while the pool is full.
    Q_INVOKABLE void _increaseWeight(const QString &text);
    /// One copy of text fewer (the first one).
    Q_INVOKABLE void _decreaseWeight(const QString &text);
    /// Every copy of text removed.
    Q_INVOKABLE void _removeRewardCompletely(const QString &text);

    /// The lines of input that are not blank, untrimmed.
    static QStringList linesToAdd(const QString &input);

Q_SIGNALS:
    void emptyChanged();
    void rewardInputChanged();
    void rewardInputErrorChanged();

protected:
    void attachRewardStore(RewardController *store) override;

private:
    QStringList currentRewards() const;
    void save(const QStringList &rewards);
    void refresh();

    RewardPoolSummaryModel m_entries;
    QString m_rewardInput;
    bool m_empty = true;
};

} // namespace quendra
