#pragma once

#include <QQuickView>

namespace quendra {

/// The main window: the engine view. Its set-up registers the platform services the application
/// reaches by name and keeps the frame the window was created with.
class MainWindow : public QQuickView
{
    Q_OBJECT
public:
    explicit MainWindow(const QRect &frame);

    /// Runs the set-up: frame, platform service registration in their fixed order.
    void awake();

    /// Shows the window on top and asks for the focus, out of the minimised state it may be in.
    void bringToFront();
};

} // namespace quendra
