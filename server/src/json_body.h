#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace quendra::server {

struct Request;

/// Request bodies read strictly: anything but well-formed UTF-8 JSON of the wanted kind is
/// answered with 400 (the readers throw HttpError).
namespace body {

QJsonObject object(const Request &request);
QJsonArray array(const Request &request);
/// A bare JSON value of any kind (numbers and strings are whole bodies in some requests).
QJsonValue value(const Request &request);
/// A bare JSON whole number.
qint64 integer(const Request &request);
/// A bare JSON string.
QString string(const Request &request);

} // namespace body
} // namespace quendra::server
