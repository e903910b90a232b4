/*
 * Builds JSON text by appending to one byte buffer, with separate() deciding where commas go.
 * m_first holds one flag per open container, and m_afterKey marks a key still waiting for its
 * value. Whatever writes a key, a value or an opening bracket goes through separate() first.
 * Callers must pair each begin with its end and follow each key with exactly one value.
 */
#include "json_writer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

namespace quendra {

void JsonWriter::separate()
{
    // A value right after its key takes no comma: that was settled when key() ran, so the mark is
    // just used up.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    // Outside a container there is no flag and no comma. In [1,2] the 1 finds true and only clears
    // it; the 2 finds false and gets the comma.
    if (!m_first.isEmpty()) {
        if (!m_first.last())
            m_out += ',';
        m_first.last() = false;
    }
}

JsonWriter &JsonWriter::beginObject()
{
    // Must run before the append below, since the comma belongs to the parent container and not to
    // the new one.
    separate();
    m_out += '{';
    m_first.append(true);
    return *this;
}

JsonWriter &JsonWriter::endObject()
{
    m_out += '}';
    // Makes the parent's flag the last one again. It was cleared before this object opened, so the
    // next sibling gets a comma.
    m_first.removeLast();
    return *this;
}

JsonWriter &JsonWriter::beginArray()
{
    separate();
    m_out += '[';
    m_first.append(true);
    return *this;
}

JsonWriter &JsonWriter::endArray()
{
    m_out += ']';
    m_first.removeLast();
    return *this;
}

JsonWriter &JsonWriter::key(QStringView name)
{
    separate();
    appendEscaped(m_out, name);
    m_out += ':';
    m_afterKey = true;
    return *this;
}

JsonWriter &JsonWriter::null()
{
    separate();
    m_out += "null";
    return *this;
}

JsonWriter &JsonWriter::value(bool v)
{
    separate();
    m_out += v ? "true" : "false";
    return *this;
}

JsonWriter &JsonWriter::value(qint64 v)
{
    separate();
    m_out += QByteArray::number(v);
    return *this;
}

JsonWriter &JsonWriter::value(double v)
{
    separate();
    // JSON has no form for NaN or infinity.
    if (!std::isfinite(v)) {
        m_out += "null";
    } else {
        m_out += QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
        if (std::trunc(v) == v && std::abs(v) < 1e21 && !m_out.endsWith("e"))
            m_out += ".0";
    }
    return *this;
}

JsonWriter &JsonWriter::value(QStringView v)
{
    separate();
    appendEscaped(m_out, v);
    return *this;
}

JsonWriter &JsonWriter::value(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return value(v.toBool());
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // A whole number is written from the integer, without a decimal point: 3.0 gives 3. For
        // 2.5 toInteger() falls back to 0, which differs from 2.5, so the double is written.
        const qint64 i = v.toInteger(0);
        if (double(i) == d)
            return value(i);
        return value(d);
    }
    case QJsonValue::String:
        return value(v.toString());
    case QJsonValue::Array: {
        beginArray();
        const QJsonArray array = v.toArray();
        for (const QJsonValue element : array)
            value(element);
        return endArray();
    }
    case QJsonValue::Object: {
        beginObject();
        const QJsonObject object = v.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            key(it.key());
            value(it.value());
        }
        return endObject();
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return null();
}

JsonWriter &JsonWriter::raw(QByteArrayView json)
{
    separate();
    m_out += json;
    return *this;
}

void JsonWriter::appendEscaped(QByteArray &out, QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    qsizetype runStart = 0;
    // Converts the pending run of plain characters in one piece, which keeps surrogate pairs
    // whole.
    auto flush = [&](qsizetype end) {
        if (end > runStart)
            out += QStringView(p + runStart, end - runStart).toUtf8();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        const char *escape = nullptr;
        switch (c) {
        case u'"':
            escape = "\\\"";
            break;
        case u'\\':
            escape = "\\\\";
            break;
        case u'\b':
            escape = "\\b";
            break;
        case u'\f':
            escape = "\\f";
            break;
        case u'\n':
            escape = "\\n";
            break;
        case u'\r':
            escape = "\\r";
            break;
        case u'\t':
            escape = "\\t";
            break;
        default:
            break;
        }
        bool unicodeEscape = c < 0x20;
        // A lone surrogate has no UTF-8 form; escape it so the text stays valid.
        if (QChar::isHighSurrogate(c))
            unicodeEscape = !(i + 1 < n && QChar::isLowSurrogate(p[i + 1]));
        else if (QChar::isLowSurrogate(c))
            unicodeEscape = !(i > 0 && QChar::isHighSurrogate(p[i - 1]));
        if (!escape && !unicodeEscape)
            continue;
        // For a"b this writes the a, then the escape follows, and the next run starts at the b.
        flush(i);
        runStart = i + 1;
        if (escape) {
            out += escape;
        } else {
            out += "\\u";
            out += hex[(c >> 12) & 0xF];
            out += hex[(c >> 8) & 0xF];
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
        }
    }
    flush(n);
    out += '"';
}

} // namespace quendra
