/*
 * Drives a dialogue of pages made of a question and options. setPage() hides the options and has
 * redraw() build the page and start typing; when the typing finishes, revealOptions() shows the
 * options and redraws. choose() runs an option's action, which usually leads to the next page.
 */
#include "base_page_state.h"

#include "navigation/navigator.h"

namespace quendra {

BasePageState::BasePageState(QObject *parent)
    : TodoStoreState(parent)
{
    connect(&m_typing, &TypingTimeline::finished, this, &BasePageState::revealOptions);
}

QStringList BasePageState::optionLabels() const
{
    QStringList labels;
    for (const Option &option : m_options)
        labels.append(option.label);
    return labels;
}

void BasePageState::choose(int index)
{
    if (m_optionsHidden || index < 0 || index >= m_options.size())
        return;
    // The action may switch page and so replace the list it came from.
    const std::function<void()> action = m_options.at(index).action;
    if (action)
        action();
}

void BasePageState::setPage(const QString &name)
{
    setOptionsHidden(true);
    if (m_pageName != name) {
        m_pageName = name;
        Q_EMIT pageNameChanged();
    }
    // A new page is new content: its question is typed from the start even if the words repeat.
    m_typing.stop();
    redraw();
}

void BasePageState::redraw()
{
    const Page page = m_pageName == exitPageName
        ? Page { m_farewell, { { m_farewellButton, &BasePageState::closeScreen } } }
        : buildPage();
    // Actions cannot be compared, so the list is always replaced and only question and labels
    // decide whether contentChanged is sent.
    const QStringList before = optionLabels();
    m_options = page.options;
    if (page.question != m_question || optionLabels() != before) {
        m_question = page.question;
        Q_EMIT contentChanged();
    }
    if (page.typed)
        m_typing.show(page.question);
    else
        m_typing.stop();
}

void BasePageState::revealOptions()
{
    setOptionsHidden(false);
    // Picks up state that changed during the typing. An unchanged question is not typed again; a
    // changed one is, with the options already visible.
    redraw();
}

void BasePageState::exitPage(const QString &farewell, const QString &buttonLabel)
{
    // Kept in members because each redraw of the exit page builds it again from them.
    m_farewell = farewell;
    m_farewellButton = buttonLabel;
    setPage(exitPageName.toString());
}

void BasePageState::closeScreen()
{
    Navigator::instance().closeTopLayer();
}

void BasePageState::setOptionsHidden(bool hidden)
{
    if (m_optionsHidden == hidden)
        return;
    m_optionsHidden = hidden;
    Q_EMIT optionsHiddenChanged();
}

} // namespace quendra
