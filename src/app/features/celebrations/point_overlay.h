#pragma once

#include <QObject>
#include <QPointer>

class QQmlComponent;
class QQuickItem;

namespace quendra {

/// The current point card: at most one is on screen; a new one replaces it at once.
class PointOverlay : public QObject
{
    Q_OBJECT
public:
    static PointOverlay &instance();

    /// Shows a card counting from fromPoints to toPoints above every screen of the main window.
    /// Without a window nothing is shown.
    void show(qint64 fromPoints, qint64 toPoints, int comboCount);
    /// The card on show, or nullptr.
    QQuickItem *current() const { return m_current; }
    /// Removes the current card at once, without its exit.
    void removeCurrent();

Q_SIGNALS:
    void currentChanged();

private:
    PointOverlay() = default;
    void _forget(QQuickItem *card);

    QPointer<QQuickItem> m_current;
    QPointer<QQmlComponent> m_component;
};

/// Shows the point card (see PointOverlay::show).
void ShowPointAnimation(qint64 fromPoints, qint64 toPoints, int comboCount);

} // namespace quendra
