/*
 * Holds what is typed in the add sheet and runs the add as a coroutine. submit() ignores a tap
 * while an add is running and otherwise starts submitAndWait(), which checks the text, awaits
 * DoAddTodo and reports through finished whether the sheet may close.
 */
#include "add_todo_dialog_state.h"

#include "controllers/todo_controller.h"
#include "notices/neo_snackbar.h"
#include "record_caps.h"
#include "todo_common.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quendra {

AddTodoDialogState::AddTodoDialogState(QObject *parent)
    : TodoStoreState(parent)
    , m_colorText(kInitialAddColorText)
{ }

void AddTodoDialogState::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    // Cleared before the signals, so a binding that reads nameError() on them gets the length
    // check instead of the blank notice.
    m_blankTried = false;
    Q_EMIT textChanged();
    Q_EMIT nameErrorChanged();
}

void AddTodoDialogState::setColorText(const QString &text)
{
    if (m_colorText == text)
        return;
    m_colorText = text;
    Q_EMIT colorTextChanged();
}

QString AddTodoDialogState::nameError() const
{
    if (m_blankTried)
        return u"请输入任务名称"_s;
    // The tag the AI puts before a name is left off when it would not fit (see todo_ai).
    return limits::tooLongLine(u"名称"_s, m_text, limits::kShortText);
}

void AddTodoDialogState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void AddTodoDialogState::submit()
{
    if (m_busy)
        return;
    submitAndWait();
}

QCoro::Task<bool> AddTodoDialogState::submitAndWait()
{
    // Setting the flag makes nameError() non-empty, so the check below stops a blank submit too.
    if (m_text.trimmed().isEmpty() && !m_blankTried) {
        m_blankTried = true;
        Q_EMIT nameErrorChanged();
    }
    if (!nameError().isEmpty()) {
        Q_EMIT finished(false);
        co_return false;
    }
    QPointer<AddTodoDialogState> self(this);
    setBusy(true);
    const AddTodoResult result = co_await DoAddTodo(m_store, m_text, m_colorText);
    // A refused creation keeps the sheet and the typed lines, so nothing typed is lost.
    if (result == AddTodoResult::failed)
        showNeoSnack(u"提示"_s, u"添加任务失败"_s, true);
    // The state can be destroyed during the await, so no member is touched after it until this
    // check; the notice above needs none.
    if (!self)
        co_return false;
    setBusy(false);
    const bool close = result == AddTodoResult::added || result == AddTodoResult::nothingToAdd;
    Q_EMIT finished(close);
    co_return close;
}

void AddTodoDialogState::addFromTemplates()
{
    openTemplatesAndRefresh(m_store);
}

} // namespace quendra
