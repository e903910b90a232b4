#pragma once

#include <QRegularExpression>
#include <QString>

namespace quendra {

/// Compiles a pattern written in the dialect's (JavaScript-like) regular-expression syntax for
/// PCRE: "." excludes every line terminator, "\d" is an ASCII digit, "\s" is any Unicode white
/// space and "\uXXXX" names a code point.
QRegularExpression markdownPattern(const QString &pattern);

} // namespace quendra
