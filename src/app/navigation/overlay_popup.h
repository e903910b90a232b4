#pragma once

#include <QString>
#include <QVariantMap>

class QObject;

namespace quendra {

/// Opens the popup screen view (a dialog or sheet of qml/views with a dismissed() signal) in the
/// navigator's overlay layer, above every screen. It deletes itself once dismissed. nullptr when
/// no window is attached or the screen failed to load.
QObject *openOverlayPopup(const QString &view, const QVariantMap &properties);

} // namespace quendra
