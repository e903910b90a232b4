/*
 * Shows, activates and exposes one QQuickView, and runs callbacks after its next frame or a
 * timeout.
 */
#pragma once

#include "platform/window_manager_service.h"

#include <QPointer>
#include <QQuickView>

namespace quendra {

/// The window manager over the host's main window.
class QtWindowManager : public WindowManagerService
{
    Q_OBJECT
public:
    explicit QtWindowManager(QQuickView *view, QObject *parent = nullptr);

    QCoro::Task<> ensureInitialized() override;
    QCoro::Task<> waitUntilReadyToShow(std::function<QCoro::Task<>()> step) override;
    QCoro::Task<> show() override;
    QCoro::Task<> focus() override;
    void afterNextFrame(QObject *context, std::function<void()> callback) override;
    QQuickView *view() const override { return m_view; }

private:
    // Becomes null when the view is destroyed; show() and focus() then do nothing, and
    // afterNextFrame() uses only its timer.
    QPointer<QQuickView> m_view;
};

} // namespace quendra
