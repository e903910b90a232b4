#pragma once

#include "controllers/reward_controller.h"
#include "features/tasks/todo_store_state.h"
#include "models/tip_list_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The tips editor's logic. It holds no copy of the tips: it changes the task store's list in
/// place and saves the whole list through the reward store after each change.
class TipEditState : public quendra::TodoStoreState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendra::RewardController *rewardStore READ rewardStore WRITE setRewardStore NOTIFY rewardStoreChanged)
    Q_PROPERTY(quendra::TipListModel *tips READ tips NOTIFY storeChanged)
    /// Which tip the edit sheet works on: -1 while it adds one.
    Q_PROPERTY(int editingIndex READ editingIndex NOTIFY editingChanged)
    /// The texts the sheet opens with.
    Q_PROPERTY(QString editingContent READ editingContent NOTIFY editingChanged)
    Q_PROPERTY(QString editingConfirmation READ editingConfirmation NOTIFY editingChanged)
    /// A save is on its way to the backend.
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    using TodoStoreState::TodoStoreState;

    RewardController *rewardStore() const { return m_rewardStore; }
    void setRewardStore(RewardController *store);
    TipListModel *tips() const;
    int editingIndex() const { return m_editingIndex; }
    QString editingContent() const { return m_editingContent; }
    QString editingConfirmation() const { return m_editingConfirmation; }
    bool saving() const { return m_saving; }

    /// The sheet's messages for the typed texts (measured trimmed, as saved) once one is longer
    /// than the backend stores, or, for a new tip, once the list is full; empty otherwise.
    Q_INVOKABLE QString contentError(const QString &content) const;
    Q_INVOKABLE static QString confirmationError(const QString &confirmation);

    /// Prepares the edit sheet for the tip at index, or for a new tip (-1), and asks for it.
    Q_INVOKABLE void _showEditDialog(int index);
    /// "保存": both texts trimmed must hold something ("请填写完整信息" otherwise, false) and fit
    /// (false, the sheet shows why). Adds or replaces the tip, then waits for the backend; `saved`
    /// follows.
    QCoro::Task<bool> save(QString content, QString confirmation);
    Q_INVOKABLE void startSave(const QString &content, const QString &confirmation) { save(content, confirmation); }
    /// Removes the tip at index, saves the list, then says "已删除".
    QCoro::Task<> _deleteTip(int index);
    Q_INVOKABLE void startDelete(int index) { _deleteTip(index); }

Q_SIGNALS:
    void rewardStoreChanged();
    void editingChanged();
    void savingChanged();
    /// The edit sheet should open, filled from editingContent and editingConfirmation.
    void editDialogRequested();
    /// The backend answered a save from the sheet (successful or not): the sheet closes.
    void saved();

private:
    QCoro::Task<> saveList();
    void setSaving(bool saving);

    QPointer<RewardController> m_rewardStore;
    int m_editingIndex = -1;
    QString m_editingContent;
    QString m_editingConfirmation;
    bool m_saving = false;
};

} // namespace quendra
