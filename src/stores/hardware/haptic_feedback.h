#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// The platform's tap, long-press and impact feedback. The desktop has none, so these only
/// announce the request (tests watch it); a platform with haptics hooks in here.
class HapticFeedback : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class Kind { tap, longPress, heavyImpact, mediumImpact, selectionClick };
    Q_ENUM(Kind)

    static HapticFeedback &instance();
    static HapticFeedback *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void tap() { Q_EMIT requested(Kind::tap); }
    Q_INVOKABLE void longPress() { Q_EMIT requested(Kind::longPress); }
    /// A strong single knock (the one-tap start).
    Q_INVOKABLE void heavyImpact();
    /// A medium knock (cards turning in a ten-fold draw).
    Q_INVOKABLE void mediumImpact();
    /// The light tick of a result turning over.
    Q_INVOKABLE void selectionClick();

Q_SIGNALS:
    void requested(quendra::HapticFeedback::Kind kind);

private:
    HapticFeedback() = default;
};

} // namespace quendra
