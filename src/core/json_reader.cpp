/*
 * Turns QJsonValue data into typed values and throws JsonFormatError when the form doesn't fit.
 * The opt readers fetch a key, treat undefined and null alike as no value, and check the type of
 * the rest. The req readers call their opt counterpart and turn an empty result into an error. A
 * wrong type therefore throws even for an optional key, and text such as "5" is refused where a
 * number is expected.
 */
#include "json_reader.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace quendra {

// runtime_error holds bytes, so the text is kept as UTF-8, which message() decodes again.
JsonFormatError::JsonFormatError(const QString &message)
    : std::runtime_error(message.toStdString())
{ }

namespace json {

namespace {

[[noreturn]] void wrongType(QAnyStringView key, QStringView expected, const QJsonValue &got)
{
    // The three-argument arg() fills all places in one pass, so a "%1" inside a key stays as it
    // is.
    throw JsonFormatError(u"Expected %1 for \"%2\" but got %3"_s.arg(expected, key.toString(), typeName(got)));
}

[[noreturn]] void missing(QAnyStringView key)
{
    throw JsonFormatError(u"Missing required value \"%1\""_s.arg(key.toString()));
}

bool absent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

} // namespace

QString typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return u"null"_s;
    case QJsonValue::Bool:
        return u"bool"_s;
    case QJsonValue::Double:
        return u"number"_s;
    case QJsonValue::String:
        return u"text"_s;
    case QJsonValue::Array:
        return u"array"_s;
    case QJsonValue::Object:
        return u"object"_s;
    case QJsonValue::Undefined:
        break;
    }
    return u"nothing"_s;
}

QJsonObject asObject(const QJsonValue &value, QAnyStringView what)
{
    if (!value.isObject())
        wrongType(what, u"an object", value);
    return value.toObject();
}

QJsonArray asArray(const QJsonValue &value, QAnyStringView what)
{
    if (!value.isArray())
        wrongType(what, u"an array", value);
    return value.toArray();
}

qint64 toInt(const QJsonValue &value, QAnyStringView what)
{
    if (!value.isDouble())
        wrongType(what, u"an integer", value);
    // toInteger() returns the default it is given when the number is not whole or doesn't fit
    // qint64, so the smallest qint64 serves as the failure mark: 2.5 gives the mark and is
    // refused, 5.0 gives 5.
    constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
    const qint64 integer = value.toInteger(sentinel);
    if (integer == sentinel) {
        // The mark is also a legal value. It is a power of two and exact as a double, so a number
        // equal to it is let through.
        const double d = value.toDouble();
        if (d != double(sentinel))
            wrongType(what, u"an integer", value);
    }
    return integer;
}

DateTime toDateTime(const QJsonValue &value, QAnyStringView what)
{
    if (!value.isString())
        wrongType(what, u"date-time text", value);
    const auto parsed = DateTime::parse(value.toString());
    if (!parsed)
        throw JsonFormatError(u"Invalid date format for \"%1\": %2"_s.arg(what.toString(), value.toString()));
    return *parsed;
}

std::optional<QString> optString(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (absent(value))
        return std::nullopt;
    if (!value.isString())
        wrongType(key, u"text", value);
    return value.toString();
}

std::optional<qint64> optInt(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (absent(value))
        return std::nullopt;
    return toInt(value, key);
}

std::optional<int> optInt32(const QJsonObject &object, QLatin1String key)
{
    const auto value = optInt(object, key);
    // Checked before narrowing: 2147483648 is one past the largest int and throws here.
    if (value && (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()))
        throw JsonFormatError(u"Integer out of range for \"%1\""_s.arg(QString(key)));
    return value ? std::optional<int>(int(*value)) : std::nullopt;
}

std::optional<bool> optBool(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (absent(value))
        return std::nullopt;
    if (!value.isBool())
        wrongType(key, u"a boolean", value);
    return value.toBool();
}

std::optional<DateTime> optDateTime(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (absent(value))
        return std::nullopt;
    return toDateTime(value, key);
}

QString reqString(const QJsonObject &object, QLatin1String key)
{
    if (auto v = optString(object, key))
        return *v;
    // missing() is noreturn, so the function needs no return on this path.
    missing(key);
}

qint64 reqInt(const QJsonObject &object, QLatin1String key)
{
    if (auto v = optInt(object, key))
        return *v;
    missing(key);
}

bool reqBool(const QJsonObject &object, QLatin1String key)
{
    // Tests whether a value is present, not what it is, so a stored false is returned and doesn't
    // count as missing.
    if (auto v = optBool(object, key))
        return *v;
    missing(key);
}

DateTime reqDateTime(const QJsonObject &object, QLatin1String key)
{
    if (auto v = optDateTime(object, key))
        return *v;
    missing(key);
}

} // namespace json
} // namespace quendra
