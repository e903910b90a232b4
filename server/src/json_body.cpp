/*
 * Turns a request body into one JSON value of the kind a route asks for, or throws an HttpError
 * with status 400. Objects and arrays are parsed as they stand; integer() and string() build on
 * value(), which also takes bare scalars.
 */
#include "json_body.h"

#include "http_error.h"
#include "http_message.h"
#include "json_reader.h"

#include <QJsonDocument>

namespace quendra::server::body {

namespace {

QJsonDocument parse(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        throw HttpError::badRequest("Malformed JSON");
    return doc;
}

} // namespace

QJsonObject object(const Request &request)
{
    const QJsonDocument doc = parse(request.body);
    // doc.object() is empty for any other kind, so an array would otherwise pass as an object
    // without fields.
    if (!doc.isObject())
        throw HttpError::badRequest("Expected a JSON object");
    return doc.object();
}

QJsonArray array(const Request &request)
{
    const QJsonDocument doc = parse(request.body);
    if (!doc.isArray())
        throw HttpError::badRequest("Expected a JSON array");
    return doc.array();
}

QJsonValue value(const Request &request)
{
    // Qt reads only objects and arrays at the top: wrap the body and insist on one element, so
    // "1,2" is refused like any other malformed body.
    const QJsonDocument doc = parse('[' + request.body + ']');
    const QJsonArray array = doc.array();
    // An empty body becomes [] and fails here with size 0; a body of null becomes [null] and
    // passes.
    if (array.size() != 1)
        throw HttpError::badRequest("Expected one JSON value");
    return array.first();
}

qint64 integer(const Request &request)
{
    try {
        // An HttpError from value() passes through with its own message; only the conversion's
        // error is translated.
        return json::toInt(value(request), u"body");
    } catch (const JsonFormatError &) {
        throw HttpError::badRequest("Expected a whole number");
    }
}

QString string(const Request &request)
{
    const QJsonValue v = value(request);
    if (!v.isString())
        throw HttpError::badRequest("Expected a JSON string");
    return v.toString();
}

} // namespace quendra::server::body
