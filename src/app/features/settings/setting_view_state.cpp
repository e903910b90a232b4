/*
 * Passes each choice on the settings screen straight to the application settings and forwards
 * their change signals to the bindings. Minimal mode and the tip banner also involve the task
 * store when there is one, since other screens follow its copy. The draw cost is the one typed
 * value: it is parsed first, and only a number of at least 0 gets through to the settings.
 */
#include "setting_view_state.h"

#include "controllers/todo_controller.h"
#include "settings/app_settings.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quendra {

SettingViewState::SettingViewState(QObject *parent)
    : TodoStoreState(parent)
{
    auto &settings = AppSettings::instance();
    connect(&settings, &AppSettings::lotteryPointsChanged, this, &SettingViewState::lotteryPointsChanged);
    connect(&settings, &AppSettings::tipDisplayModeChanged, this, &SettingViewState::tipDisplayModeChanged);
}

QString SettingViewState::lotteryPointsSubtitle() const
{
    return u"当前设置："_s + lotteryPointsHint() + u" 积分"_s;
}

QString SettingViewState::lotteryPointsHint() const
{
    // This is always the stored cost, not the text being typed, so a refused entry leaves it
    // unchanged.
    return QString::number(AppSettings::instance().lotteryPoints());
}

bool SettingViewState::bannerTips() const
{
    return AppSettings::instance().tipDisplayMode() == AppSettings::TipDisplayMode::banner;
}

void SettingViewState::setVibrationEnabled(bool on)
{
    AppSettings::instance().setVibrationEnabled(on);
}

void SettingViewState::setConfettiEnabled(bool on)
{
    AppSettings::instance().setConfettiEnabled(on);
}

void SettingViewState::setAutoReadTask(bool on)
{
    AppSettings::instance().setAutoReadTask(on);
}

void SettingViewState::setMinimalMode(bool on)
{
    // With a store, the change goes only to the store from here; the settings are written directly
    // just when no store is set.
    if (m_store)
        m_store->setHomeMinimalMode(on);
    else
        AppSettings::instance().setMinimalMode(on);
}

// The dashboard reads these preferences through their change signals and redraws at once.
void SettingViewState::setShowTimer(bool on)
{
    AppSettings::instance().setShowTimer(on);
}

void SettingViewState::setShowTimer24Hours(bool on)
{
    AppSettings::instance().setShowTimer24Hours(on);
}

void SettingViewState::setShowHourCount(bool on)
{
    AppSettings::instance().setShowHourCount(on);
}

void SettingViewState::chooseBannerTips()
{
    AppSettings::instance().setTipDisplayMode(AppSettings::TipDisplayMode::banner);
    if (m_store)
        m_store->setIsTipVisible(true);
}

void SettingViewState::chooseFullscreenTips()
{
    AppSettings::instance().setTipDisplayMode(AppSettings::TipDisplayMode::startupFullscreen);
}

std::optional<int> SettingViewState::parseLotteryPoints(const QString &text)
{
    // The pattern decides what counts as a number and toInt() decides whether it fits. " +12 "
    // gives 12, "3.5" and an empty field fail the pattern, and "99999999999" passes it but
    // overflows an int, so it gives nothing too.
    static const QRegularExpression wholeNumber(u"^[+-]?[0-9]+$"_s);
    const QString trimmed = text.trimmed();
    if (!wholeNumber.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

void SettingViewState::lotteryPointsEdited(const QString &text)
{
    const std::optional<int> cost = parseLotteryPoints(text);
    // A negative cost would pay points for every draw.
    const QString error = cost && *cost < 0 ? u"抽奖消耗不能为负数"_s : QString();
    // Only a negative number has a message, so other text clears it: "-5" shows the message, and
    // changing it to "abc" removes it while the stored cost stays.
    if (error != m_lotteryPointsError) {
        m_lotteryPointsError = error;
        Q_EMIT lotteryPointsErrorChanged();
    }
    // Zero is accepted and makes a draw free.
    if (cost && *cost >= 0)
        AppSettings::instance().setLotteryPoints(*cost);
}

} // namespace quendra
