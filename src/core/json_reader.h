#pragma once

#include "date_time.h"

#include <QAnyStringView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

namespace quendra {

/// A document that does not have the form a record expects: a required key missing or null, or a
/// value of the wrong JSON type. It makes the reading of the whole enclosing document fail.
class JsonFormatError : public std::runtime_error
{
public:
    explicit JsonFormatError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

/// Strict readers and writers shared by every record.
namespace json {

QString typeName(const QJsonValue &value);

QJsonObject asObject(const QJsonValue &value, QAnyStringView what);
QJsonArray asArray(const QJsonValue &value, QAnyStringView what);

std::optional<QString> optString(const QJsonObject &object, QLatin1String key);
std::optional<qint64> optInt(const QJsonObject &object, QLatin1String key);
/// An integer that must fit 32 bits (levels, statuses, indices).
std::optional<int> optInt32(const QJsonObject &object, QLatin1String key);
std::optional<bool> optBool(const QJsonObject &object, QLatin1String key);
std::optional<DateTime> optDateTime(const QJsonObject &object, QLatin1String key);

QString reqString(const QJsonObject &object, QLatin1String key);
qint64 reqInt(const QJsonObject &object, QLatin1String key);
bool reqBool(const QJsonObject &object, QLatin1String key);
DateTime reqDateTime(const QJsonObject &object, QLatin1String key);

/// A number that must be a whole number (the bare balances of the points endpoints).
qint64 toInt(const QJsonValue &value, QAnyStringView what);
DateTime toDateTime(const QJsonValue &value, QAnyStringView what);

/// Reads an optional array whose elements are JSON objects, each read by reader.
template <typename Reader>
auto optList(const QJsonObject &object, QLatin1String key, Reader reader)
    -> std::optional<QList<decltype(reader(QJsonObject()))>>
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const QJsonArray array = asArray(value, key);
    QList<decltype(reader(QJsonObject()))> out;
    out.reserve(array.size());
    for (const QJsonValue element : array)
        out.append(reader(asObject(element, key)));
    return out;
}

/// Reads a JSON array of objects (a whole response body) with reader.
template <typename Reader>
auto listFrom(const QJsonValue &value, Reader reader) -> QList<decltype(reader(QJsonObject()))>
{
    const QJsonArray array = asArray(value, u"list");
    QList<decltype(reader(QJsonObject()))> out;
    out.reserve(array.size());
    for (const QJsonValue element : array)
        out.append(reader(asObject(element, u"list element")));
    return out;
}

template <typename T> QJsonValue orNull(const std::optional<T> &value)
{
    if (!value)
        return QJsonValue(QJsonValue::Null);
    if constexpr (std::is_same_v<T, DateTime>)
        return value->toIso8601String();
    else
        return QJsonValue(*value);
}

} // namespace json
} // namespace quendra
