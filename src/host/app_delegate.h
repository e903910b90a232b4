#pragma once

#include <QObject>
#include <QRect>

class QGuiApplication;
class QWindow;

namespace quendra {

/// Answers the platform's questions about the application: it ends with its last window, and it
/// restores the main window's geometry from the previous run.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    AppDelegate(QGuiApplication *app, const QString &stateFile);

    /// The frame saved at the last exit, or an empty rect.
    QRect restoredFrame() const;
    /// Saves window's frame when the application is about to quit.
    void watch(QWindow *window);

private:
    QString m_stateFile;
};

} // namespace quendra
