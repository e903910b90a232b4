#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace httplib {
struct Request;
}

namespace quendra::server {

/// Request bodies read strictly: anything but well-formed UTF-8 JSON of the wanted kind is
/// answered with 400 (the readers throw HttpError).
namespace body {

QJsonObject object(const httplib::Request &request);
QJsonArray array(const httplib::Request &request);
/// A bare JSON value of any kind (numbers and strings are whole bodies in some requests).
QJsonValue value(const httplib::Request &request);
/// A bare JSON whole number.
qint64 integer(const httplib::Request &request);
/// A bare JSON string.
QString string(const httplib::Request &request);

} // namespace body
} // namespace quendra::server
