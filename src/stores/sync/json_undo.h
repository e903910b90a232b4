#pragma once

#include <QByteArray>
#include <QJsonValue>

namespace quendra {

/// Takes one change back out of a later version of the same record: given the record before and
/// after the change, and its current version (which may hold later changes on top), gives the
/// current version without that change. Later changes of the same field win; steps the change
/// added are dropped and steps it removed come back, matched by their contents.
QJsonValue undoChange(const QJsonValue &before, const QJsonValue &after, const QJsonValue &current);

/// The same on JSON texts (bare numbers and strings included).
QByteArray undoChange(const QByteArray &before, const QByteArray &after, const QByteArray &current);

} // namespace quendra
