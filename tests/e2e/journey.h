#pragma once

#include "api_client.h"
#include "fake_ai_server.h"
#include "fake_services.h"
#include "fake_tts_service.h"
#include "server_process.h"

#include <QDir>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

class QProcess;
class QQuickItem;
class QQuickView;

namespace quendra {
class KeychainCredentialStore;
class PathProviderService;
class MyApp;
class QtWindowManager;
class SqlitePreferences;
} // namespace quendra

namespace quendra::test {

/// One user journey through the real application: the real server, the fake AI, preferences on
/// disk and the desktop keyring, and the real screens in a window driven with mouse and keys.
///
/// Every step waits (bounded) for what it needs and returns false with failure() set, so a
/// journey reads as a list of `STEP(...)` lines; shot() leaves a picture of each main step in
/// outputDir().
class Journey
{
public:
    static constexpr int kWaitMs = 8000;

    /// name: the journey's folder under the build tree's test-output/e2e.
    explicit Journey(const QString &name);
    ~Journey();
    Journey(const Journey &) = delete;
    Journey &operator=(const Journey &) = delete;

    /// Starts the server and empties the screenshot folder; false with failure() set otherwise.
    bool setUp();
    /// Runs the app on another process's machine instead (a journey that goes on in a child
    /// process): its data folder, keyring entry and backend. No server is started.
    void adopt(const QString &dataDir, const QString &keyringService, const QString &backendUrl, int machine = 0);
    QString dataDir() const { return m_dataDir; }
    /// The backend the app talks to: the journey's server, or the one adopted.
    QString backendUrl() const;
    QString keyringService() const { return m_keyringService; }
    int machine() const { return m_machine; }
    FakeAiServer &ai() { return m_ai; }
    ServerProcess &server() { return m_server; }
    /// A client of the same server, for arranging data the journey does not walk through.
    std::unique_ptr<ApiClient> api() const { return std::make_unique<ApiClient>(m_server.host(), m_server.port()); }
    /// What the server holds for the user today (signs in on a session of its own); empty on failure.
    QJsonObject snapshot(const QString &user, const QString &password);
    /// Registers and signs in through the server; the token, or "" on failure.
    QString signUp(const QString &user, const QString &password);
    /// Stores open tasks by these names for the token's user.
    bool addTasks(const QString &token, const QStringList &names);
    /// Freezes (SIGSTOP) or thaws the server: the app's requests wait meanwhile.
    void holdServer(bool held);
    /// Whether the desktop keyring holds a sign-in token, read as the next start would read it.
    bool keyringHoldsToken() const;
    /// A preference as the app stored it on disk (while the app runs).
    QString preference(const QString &key) const;
    QString failure() const { return m_failure; }
    QString outputDir() const { return m_output.path(); }

    /// Starts the app as a new process would: fresh services reading what the last run left.
    bool launch();
    /// Closes the window and ends the run (the keyring and preferences stay).
    void quit();
    /// Ends the run and forgets the machine: no token in the keyring, new preferences.
    bool startFresh();
    /// Takes the sign-in token out of the keyring, as a desktop without one leaves it; false
    /// when the keyring still holds it.
    bool forgetToken();
    QQuickView *window() const { return m_view.get(); }

    /// The screen on top of the navigation stack (inside the sign-in gate when that is the root).
    QString screen() const;
    /// The topmost shown item named name (a popup counts by its content item); null when none.
    QQuickItem *find(const QString &name) const;
    /// Every shown item named name, topmost first (rows of a list, cards of a grid).
    QList<QQuickItem *> findAll(const QString &name) const;
    /// The "text" property of the item named name, or a null string.
    QString textOf(const QString &name) const;

    bool waitUntil(const std::function<bool()> &condition, const QString &what, int timeoutMs = kWaitMs);
    /// Waits for screen name on top with the stack at rest.
    bool waitForScreen(const QString &name, int timeoutMs = kWaitMs);
    bool waitForItem(const QString &name, int timeoutMs = kWaitMs);
    bool waitForGone(const QString &name, int timeoutMs = kWaitMs);
    bool waitForText(const QString &name, const QString &text, int timeoutMs = kWaitMs);

    /// A left click in the middle of the item, once it is shown, enabled and no longer moving.
    bool click(const QString &name);
    bool click(QQuickItem *item);
    /// A click on whatever target() returns once it is still: for items made anew as a page changes.
    bool click(const std::function<QQuickItem *()> &target, const QString &what)
    {
        return clickWhenStill(target, what);
    }
    /// Clicks the field and types text key by key; "\n" presses Return.
    bool type(const QString &name, const QString &text);
    /// Key presses on the window (Escape, Return, …).
    bool press(int key);
    /// One key press with modifiers, as the keyboard sends it (shortcuts included).
    bool key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    /// Holds key down for ms of real time, then lets go.
    bool holdKey(int key, int ms);
    /// Types text into whatever has the keyboard; "\n" presses Return (Shift+Return in a
    /// multi-line field, where Return alone submits).
    bool typeKeys(const QString &text);
    /// Waits until the keyboard is inside the item named name.
    bool waitForFocus(const QString &name);
    /// Presses Tab until the keyboard is inside the item named name (at most maxPresses times).
    bool tabTo(const QString &name, int maxPresses = 60);
    /// Signs in on the sign-in screen and waits for the home screen.
    bool signIn(const QString &user, const QString &password = QStringLiteral("s3cret-pw"));
    /// Picks a page of the home screen by its tab: "start", "tasks", "rewards", "more".
    bool openTab(const QString &key);

    /// In focus mode: strikes the monsters named names in order, then waits for the victory to
    /// have scaled in fully.
    bool strikeAll(const QStringList &names);

    /// The start page's bubble with this emoji, or null.
    QQuickItem *bubble(const QString &emoji) const;
    /// The message of the notice on show, or a null string.
    QString noticeMessage() const;

    /// Saves the window as NN-step.png in outputDir(), numbered in order.
    void shot(const QString &step);

private:
    bool fail(const QString &message);
    bool clickWhenStill(const std::function<QQuickItem *()> &target, const QString &what);
    void registerServices();

    QString m_name;
    QDir m_output;
    int m_shots = 0;
    QString m_failure;
    ServerProcess m_server;
    FakeAiServer m_ai;
    FakeTtsService m_tts;
    QTemporaryDir m_data;
    QString m_dataDir;
    QString m_backendUrl;
    int m_machine = 0;
    QString m_keyringService;
    std::unique_ptr<SqlitePreferences> m_prefs;
    std::unique_ptr<FolderPathProvider> m_paths;
    std::unique_ptr<KeychainCredentialStore> m_keyring;
    std::unique_ptr<QtWindowManager> m_windowManager;
    std::unique_ptr<MyApp> m_app;
    std::unique_ptr<QQuickView> m_view;
};

/// An open task as the backend takes it: status 0, level 2, its steps open.
QJsonObject taskRecord(const QString &name, const QStringList &steps);

/// This journey's binary run again as a child process that runs one test function on another
/// machine of the journey (it adopts the folder and backend passed in its environment); its lines
/// on standard output tell the parent where it stands.
class ChildJourney
{
public:
    /// phase: the value of QUENDRA_JOURNEY_PHASE, which tells the child it is one.
    ChildJourney(const Journey &parent, const char *phase, const QString &testFunction);
    ~ChildJourney();
    ChildJourney(const ChildJourney &) = delete;
    ChildJourney &operator=(const ChildJourney &) = delete;

    static bool isChild() { return qEnvironmentVariableIsSet(kPhase); }
    /// In the child: takes the parent's data folder and backend, with a keyring entry and machine
    /// of its own unless keyringService is given.
    static void adoptParentsMachine(Journey &j, int machine, const QString &keyringService = {});

    bool started() const;
    /// The rest of the first line that starts with prefix, waiting up to ms (the parent's events
    /// go on meanwhile); none when it never came.
    std::optional<QByteArray> waitForLine(const QByteArray &prefix, int ms);
    /// Everything the child printed so far.
    QByteArray output() const { return m_output; }
    QProcess &process() { return *m_process; }

    static constexpr const char *kPhase = "QUENDRA_JOURNEY_PHASE";

private:
    std::unique_ptr<QProcess> m_process;
    QByteArray m_output;
};

} // namespace quendra::test

/// One step of a journey held in `j`: fails the test with the step's own explanation.
#define STEP(call) QVERIFY2(j.call, qPrintable(j.failure()))
