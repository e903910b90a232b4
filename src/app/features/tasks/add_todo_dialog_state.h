#pragma once

#include "todo_store_state.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The add-task sheet's state: the typed text and the chosen colour text, and the add step.
class AddTodoDialogState : public quendra::TodoStoreState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    /// The chosen colour as decimal ARGB text; #E28C8C each time a sheet opens.
    Q_PROPERTY(QString colorText READ colorText WRITE setColorText NOTIFY colorTextChanged)
    /// Adding is under way (the busy layer shows).
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    /// "名称太长（最多 1000 字）" while a line is longer than a task name may be, "请输入任务名称"
    /// after adding was tried with nothing but blanks (until the text changes); empty otherwise.
    Q_PROPERTY(QString nameError READ nameError NOTIFY nameErrorChanged)

public:
    explicit AddTodoDialogState(QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString colorText() const { return m_colorText; }
    void setColorText(const QString &text);
    bool busy() const { return m_busy; }
    QString nameError() const;

    /// "添加任务": adds the lines as tasks. `finished` tells whether the sheet closes: not for a
    /// blank field or one with a line too long, and not when the creation failed (the text stays
    /// and an error notice shows).
    Q_INVOKABLE void submit();
    /// "从模板添加" after the sheet has closed: the template screen, then a fresh fetch.
    Q_INVOKABLE void addFromTemplates();

    QCoro::Task<bool> submitAndWait();

Q_SIGNALS:
    void textChanged();
    void nameErrorChanged();
    void colorTextChanged();
    void busyChanged();
    void finished(bool closeSheet);

private:
    void setBusy(bool busy);

    QString m_text;
    QString m_colorText;
    bool m_busy = false;
    bool m_blankTried = false;
};

} // namespace quendra
