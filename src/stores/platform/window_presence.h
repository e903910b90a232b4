#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// Whether any of the application's windows can be seen: exposed on screen and not minimised.
/// Animations that loop for ever run only while it holds, so a hidden window costs nothing.
class WindowPresence : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    static WindowPresence &instance();
    static WindowPresence *create(QQmlEngine *, QJSEngine *);

    /// True until attached: screens without the host (tests, previews) always count as shown.
    bool shown() const { return m_shown; }
    /// Follows the exposure and state of every top-level window from now on.
    void attachToApplication();

Q_SIGNALS:
    void shownChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowPresence() = default;
    void reevaluate();

    bool m_shown = true;
    bool m_attached = false;
};

} // namespace quendra
