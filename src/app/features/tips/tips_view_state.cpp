#include "tips_view_state.h"

#include "controllers/todo_controller.h"
#include "platform/clock.h"
#include "settings/app_settings.h"

using namespace Qt::StringLiterals;

namespace quendra {

void TipsViewState::attachStore(TodoController *store)
{
    if (store) {
        connect(store->tipsModel(), &ObservableList::changed, this, &TipsViewState::refresh);
        connect(store, &TodoController::currentTipIndexChanged, this, &TipsViewState::refresh);
        connect(store, &TodoController::isTipVisibleChanged, this, &TipsViewState::refresh);
        connect(&AppSettings::instance(), &AppSettings::tipDisplayModeChanged, this, &TipsViewState::refresh,
            Qt::UniqueConnection);
    }
    refresh();
}

void TipsViewState::refresh()
{
    const bool banner = AppSettings::instance().tipDisplayMode() == AppSettings::TipDisplayMode::banner;
    const int count = m_store ? int(m_store->tips().size()) : 0;
    int index = m_store ? m_store->currentTipIndex() : 0;
    if (banner && count > 0 && (index < 0 || index >= count)) {
        // Shown at 0 now; the random choice follows right after this drawing.
        index = 0;
        if (!m_choosing) {
            m_choosing = true;
            QMetaObject::invokeMethod(this, &TipsViewState::chooseRandomTip, Qt::QueuedConnection);
        }
    }
    const bool visible = banner && count > 0 && m_store->isTipVisible();
    QString content;
    QString label = u"OK"_s;
    if (index >= 0 && index < count) {
        const Tip &tip = m_store->tips().at(index);
        content = tip.content.value_or(QString());
        if (tip.confirmation && !tip.confirmation->trimmed().isEmpty())
            label = *tip.confirmation;
    }

    const bool textDiffers = content != m_content || label != m_confirmationLabel;
    const bool cardDiffers = visible != m_cardVisible || (visible && index != m_tipIndex);
    // Everything is in place before either signal: a new card takes its texts when it appears,
    // and the card fading out keeps the ones it had.
    m_content = content;
    m_confirmationLabel = label;
    m_cardVisible = visible;
    if (visible)
        m_tipIndex = index;
    if (cardDiffers)
        Q_EMIT cardChanged();
    if (textDiffers)
        Q_EMIT textChanged();
}

void TipsViewState::chooseRandomTip()
{
    m_choosing = false;
    const int count = m_store ? int(m_store->tips().size()) : 0;
    const int index = m_store ? m_store->currentTipIndex() : 0;
    if (count > 0 && (index < 0 || index >= count))
        m_store->setCurrentTipIndex(Random::instance().nextInt(count));
}

void TipsViewState::acknowledge()
{
    // The folding card still takes taps for a moment; one acknowledgement pays once.
    if (!m_store || !m_cardVisible)
        return;
    m_store->smallReward();
    m_store->setIsTipVisible(false);
    const int count = int(m_store->tips().size());
    if (count == 0)
        return;
    if (count == 1) {
        m_store->setCurrentTipIndex(0);
        return;
    }
    const int current = m_store->currentTipIndex();
    // Bounded, so a broken random source cannot hang the screen.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int index = Random::instance().nextInt(count);
        if (index != current) {
            m_store->setCurrentTipIndex(index);
            return;
        }
    }
    m_store->setCurrentTipIndex((current + 1) % count);
}

} // namespace quendra
