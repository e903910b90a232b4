#pragma once

#include "features/tasks/todo_store_state.h"

#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The start page's tip banner: which tip shows (the store's current one, or a random one chosen
/// right after a first look at the tip at 0), whether it shows, and its acknowledgement.
class TipsViewState : public quendra::TodoStoreState
{
    Q_OBJECT
    QML_ELEMENT
    /// A card shows: banner mode, tips present and the banner not closed.
    Q_PROPERTY(bool cardVisible READ cardVisible NOTIFY cardChanged)
    /// The tip on show; a change counts as a new card.
    Q_PROPERTY(int tipIndex READ tipIndex NOTIFY cardChanged)
    Q_PROPERTY(QString content READ content NOTIFY textChanged)
    /// The acknowledge button's text: the tip's confirmation, "OK" without one.
    Q_PROPERTY(QString confirmationLabel READ confirmationLabel NOTIFY textChanged)

public:
    using TodoStoreState::TodoStoreState;

    bool cardVisible() const { return m_cardVisible; }
    int tipIndex() const { return m_tipIndex; }
    QString content() const { return m_content; }
    QString confirmationLabel() const { return m_confirmationLabel; }

    /// The banner's button: a small reward, the banner folds away, and the next showing will be
    /// of another tip.
    Q_INVOKABLE void acknowledge();

Q_SIGNALS:
    void cardChanged();
    void textChanged();

protected:
    void attachStore(TodoController *store) override;

private:
    void refresh();
    void chooseRandomTip();

    bool m_cardVisible = false;
    int m_tipIndex = 0;
    QString m_content;
    QString m_confirmationLabel;
    bool m_choosing = false;
};

} // namespace quendra
