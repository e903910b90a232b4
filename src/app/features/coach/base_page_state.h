#pragma once

#include "features/tasks/todo_store_state.h"
#include "typing_timeline.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace quendra {

/// The frame of a scripted question dialogue: one page at a time, its question typed out and its
/// options hidden until the typing has ended and a second has passed. Subclasses build the pages;
/// every redraw builds the current one again from the current state.
class BasePageState : public quendra::TodoStoreState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of question pages' states")

    /// Names the page shown; a change of name animates the switch.
    Q_PROPERTY(QString pageName READ pageName NOTIFY pageNameChanged)
    /// While true the page's options are invisible and ignore taps.
    Q_PROPERTY(bool optionsHidden READ optionsHidden NOTIFY optionsHiddenChanged)
    /// The question as built by the last redraw.
    Q_PROPERTY(QString questionText READ questionText NOTIFY contentChanged)
    /// Labels of the option buttons, in order.
    Q_PROPERTY(QStringList options READ optionLabels NOTIFY contentChanged)
    /// The question as typed so far.
    Q_PROPERTY(quendra::TypingTimeline *typing READ typing CONSTANT)

public:
    static constexpr QStringView exitPageName = u"ExitView";

    explicit BasePageState(QObject *parent = nullptr);

    QString pageName() const { return m_pageName; }
    bool optionsHidden() const { return m_optionsHidden; }
    QString questionText() const { return m_question; }
    QStringList optionLabels() const;
    TypingTimeline *typing() { return &m_typing; }

    /// Runs the action of the option at index; nothing while the options are hidden.
    Q_INVOKABLE void choose(int index);

Q_SIGNALS:
    void pageNameChanged();
    void optionsHiddenChanged();
    void contentChanged();

protected:
    struct Option
    {
        QString label;
        std::function<void()> action;
    };
    struct Page
    {
        Page(QString question = {}, QList<Option> options = {}, bool typed = true)
            : question(std::move(question))
            , options(std::move(options))
            , typed(typed)
        { }

        QString question;
        QList<Option> options;
        /// The question is typed out and its end reveals the options; false for pages that show
        /// them on their own terms.
        bool typed;
    };

    /// The current page (by pageName()), built from the current state.
    virtual Page buildPage() { return {}; }

    /// Switches page: hides the options, then draws the new one.
    void setPage(const QString &name);
    /// Builds the current page again; its question is typed anew only if it changed.
    void redraw();
    /// Shows the options and redraws.
    void revealOptions();
    /// Goes to a page with a farewell and one button that closes the screen.
    void exitPage(const QString &farewell, const QString &buttonLabel);
    /// Closes the screen (back to the screen beneath).
    static void closeScreen();

private:
    void setOptionsHidden(bool hidden);

    TypingTimeline m_typing;
    QString m_pageName;
    bool m_optionsHidden = true;
    QString m_question;
    QList<Option> m_options;
    QString m_farewell;
    QString m_farewellButton;
};

} // namespace quendra
