#pragma once

#include "features/tasks/todo_store_state.h"

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace quendra {

/// The settings screen's logic. Every control writes its preference at once; where another
/// screen depends on the value, that screen follows without a restart.
class SettingViewState : public quendra::TodoStoreState
{
    Q_OBJECT
    QML_ELEMENT
    /// "当前设置：50 积分".
    Q_PROPERTY(QString lotteryPointsSubtitle READ lotteryPointsSubtitle NOTIFY lotteryPointsChanged)
    /// The draw-cost field's hint: the current cost.
    Q_PROPERTY(QString lotteryPointsHint READ lotteryPointsHint NOTIFY lotteryPointsChanged)
    /// Under the draw-cost field while it holds a negative number, which is not taken.
    Q_PROPERTY(QString lotteryPointsError READ lotteryPointsError NOTIFY lotteryPointsErrorChanged)
    /// Tips show as the start page's banner (else full screen at start and on resume).
    Q_PROPERTY(bool bannerTips READ bannerTips NOTIFY tipDisplayModeChanged)

public:
    explicit SettingViewState(QObject *parent = nullptr);

    QString lotteryPointsSubtitle() const;
    QString lotteryPointsHint() const;
    QString lotteryPointsError() const { return m_lotteryPointsError; }
    bool bannerTips() const;

    Q_INVOKABLE void setVibrationEnabled(bool on);
    Q_INVOKABLE void setConfettiEnabled(bool on);
    Q_INVOKABLE void setAutoReadTask(bool on);
    /// Through the task store, whose copy the home screen follows: its start tab goes or comes back.
    Q_INVOKABLE void setMinimalMode(bool on);
    Q_INVOKABLE void setShowTimer(bool on);
    Q_INVOKABLE void setShowTimer24Hours(bool on);
    Q_INVOKABLE void setShowHourCount(bool on);
    /// "首页横幅提示" also brings back a banner the user had closed.
    Q_INVOKABLE void chooseBannerTips();
    Q_INVOKABLE void chooseFullscreenTips();
    /// The draw-cost field changed: a whole number of at least 0 becomes the cost; a negative one
    /// is refused with a message; anything else is ignored.
    Q_INVOKABLE void lotteryPointsEdited(const QString &text);

    /// The cost a field text stands for: optionally signed decimal digits that fit an int,
    /// surrounding blanks ignored.
    static std::optional<int> parseLotteryPoints(const QString &text);

Q_SIGNALS:
    void lotteryPointsChanged();
    void lotteryPointsErrorChanged();
    void tipDisplayModeChanged();

private:
    QString m_lotteryPointsError;
};

} // namespace quendra
