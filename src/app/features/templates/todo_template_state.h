#pragma once

#include "controllers/todo_template_controller.h"
#include "features/tasks/todo_store_state.h"
#include "models/template_list_model.h"
#include "template_dialog_state.h"
#include "todo.h"
#include "todo_template.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The template screen's logic: the template store's list with one "added in this visit" flag per
/// position, turning templates into tasks one by one or all at once, reordering, and the sheet
/// that adds or edits a template. The flags belong to positions, not to templates.
class TodoTemplateState : public quendra::TodoStoreState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendra::TodoTemplateController *templateStore READ templateStore WRITE setTemplateStore NOTIFY
            templateStoreChanged)
    Q_PROPERTY(quendra::TemplateListModel *templates READ templates NOTIFY templateStoreChanged)
    /// One flag per template position: true once that position was added as a task in this visit.
    Q_PROPERTY(QList<bool> addedFlags READ addedFlags NOTIFY addedFlagsChanged)
    Q_PROPERTY(quendra::TemplateDialogState *dialog READ dialog CONSTANT)

public:
    explicit TodoTemplateState(QObject *parent = nullptr);

    TodoTemplateController *templateStore() const { return m_templateStore; }
    void setTemplateStore(TodoTemplateController *store);
    TemplateListModel *templates() const;
    QList<bool> addedFlags() const { return m_added; }
    TemplateDialogState *dialog() { return &m_dialog; }

    /// Brings the flags to the length of the template list, keeping those of the positions both
    /// have and adding false ones.
    void syncAddedStateLength();
    /// The new task a template stands for: its name, content, level, colour and one open step per
    /// step text; no id, status, index or times.
    static TodoPtr todoFromTemplate(const TodoTemplate &t);

    /// "+" of a row: creates that template's task and marks the position once the store agreed.
    QCoro::Task<> addTemplateAt(int position);
    /// "全部添加": creates the tasks of every position not yet marked, in one request.
    QCoro::Task<> addAllTemplates();
    Q_INVOKABLE void startAddTemplateAt(int position) { addTemplateAt(position); }
    Q_INVOKABLE void startAddAllTemplates() { addAllTemplates(); }

    /// Moves the template at from to to (its final position) in the store's list, its flag with
    /// it; a drag does this for each row it passes.
    Q_INVOKABLE void moveTemplate(int from, int to);
    /// The drag ended with a new order: sends every template's id in that order.
    Q_INVOKABLE void commitOrder();
    /// "删除" of a row's menu, without asking again.
    Q_INVOKABLE void deleteTemplateAt(int position);

    /// Fills the sheet from the template at position (-1: a new template) and asks for it.
    Q_INVOKABLE void showTemplateDialog(int position);
    /// "保存" of the sheet: adds or updates the template (nothing while a field is over its cap);
    /// the list follows the store's reload.
    Q_INVOKABLE void saveTemplateDialog();

Q_SIGNALS:
    void templateStoreChanged();
    void addedFlagsChanged();
    /// The sheet is filled and should open.
    void templateDialogRequested();

private:
    const QList<TodoTemplate> &list() const;
    void setAdded(int position);

    QPointer<TodoTemplateController> m_templateStore;
    QList<bool> m_added;
    TemplateDialogState m_dialog;
};

} // namespace quendra
