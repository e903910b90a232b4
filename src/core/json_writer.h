#pragma once

#include "date_time.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace quendra {

/// Compact JSON text writer that keeps keys in the order they are written (QJsonObject sorts them).
/// Strings are escaped the way the peers expect: quote, backslash and control characters only.
class JsonWriter
{
public:
    JsonWriter &beginObject();
    JsonWriter &endObject();
    JsonWriter &beginArray();
    JsonWriter &endArray();
    JsonWriter &key(QStringView name);

    JsonWriter &null();
    JsonWriter &value(bool v);
    JsonWriter &value(int v) { return value(qint64(v)); }
    JsonWriter &value(qint64 v);
    JsonWriter &value(double v);
    JsonWriter &value(QStringView v);
    JsonWriter &value(const QString &v) { return value(QStringView(v)); }
    JsonWriter &value(const char16_t *v) { return value(QStringView(v)); }
    JsonWriter &value(const DateTime &v) { return value(v.toIso8601String()); }
    /// Any parsed JSON value, written compactly (object keys in QJsonObject's order).
    JsonWriter &value(const QJsonValue &v);
    template <typename T> JsonWriter &value(const std::optional<T> &v) { return v ? value(*v) : null(); }
    /// Already serialised JSON text, inserted as one value.
    JsonWriter &raw(QByteArrayView json);

    template <typename K, typename V> JsonWriter &field(const K &name, const V &v)
    {
        key(name);
        return value(v);
    }

    const QByteArray &text() const { return m_out; }
    QByteArray take() { return std::move(m_out); }

    static void appendEscaped(QByteArray &out, QStringView text);

private:
    void separate();

    QByteArray m_out;
    QList<bool> m_first; // per open container: nothing written yet
    bool m_afterKey = false;
};

} // namespace quendra
