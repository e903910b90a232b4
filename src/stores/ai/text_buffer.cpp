/*
 * Keeps one text and signals textChanged only on a real change: an equal text or an empty fragment
 * stays silent.
 */
#include "text_buffer.h"

namespace quendra {

TextBuffer::TextBuffer(QObject *parent)
    : QObject(parent)
{ }

void TextBuffer::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

void TextBuffer::append(const QString &fragment)
{
    if (fragment.isEmpty())
        return;
    m_text += fragment;
    Q_EMIT textChanged();
}

} // namespace quendra
