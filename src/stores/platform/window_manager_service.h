#pragma once

#include <QCoroTask>
#include <QObject>
#include <functional>

class QQuickView;

namespace quendra {

/// The main window as the application sees it: the engine view the host created and handed over.
class WindowManagerService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<> ensureInitialized() = 0;
    /// Runs step once the window can be shown; finishes when the step has finished.
    virtual QCoro::Task<> waitUntilReadyToShow(std::function<QCoro::Task<>()> step) = 0;
    virtual QCoro::Task<> show() = 0;
    virtual QCoro::Task<> focus() = 0;
    /// Runs callback on the GUI thread after the next frame has been drawn.
    virtual void afterNextFrame(QObject *context, std::function<void()> callback) = 0;
    /// The engine view holding the QML engine; nullptr where there is no window (unit tests).
    virtual QQuickView *view() const = 0;
};

} // namespace quendra
