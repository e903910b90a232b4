#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QGuiApplication;
class QWindow;

namespace quendra {

/// Answers the platform's questions about the application: it ends with its last window, and it
/// restores the main window's frame and maximised state from the previous run.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    AppDelegate(QGuiApplication *app, const QString &stateFile);

    /// The normal (not maximised) frame saved at the last exit, or an empty rect.
    QRect restoredFrame() const;
    /// Whether the window was maximised at the last exit.
    bool restoredMaximized() const;
    /// Follows window's normal frame and saves it with its maximised state when the application
    /// is about to quit.
    void watch(QWindow *window);
    /// Writes what watch() saves at exit.
    void save() const;

private:
    void follow();

    QString m_stateFile;
    QPointer<QWindow> m_window;
    /// The frame the window had when last neither maximised nor full screen.
    QRect m_normalFrame;
};

} // namespace quendra
