#pragma once

#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/path_provider_service.h"
#include "platform/preferences_service.h"
#include "platform/window_manager_service.h"

#include <QCoroSignal>
#include <QHash>
#include <QList>
#include <QStringList>

namespace quendra::test {

/// The application's data folder at a given place (the change journal, the embedded server's data).
class FolderPathProvider : public PathProviderService
{
    Q_OBJECT
public:
    explicit FolderPathProvider(const QString &dir)
        : m_dir(dir)
    { }
    QString applicationSupportDir() const override { return m_dir; }
    QString documentsDir() const override { return m_dir; }
    QString tempDir() const override { return m_dir; }

private:
    QString m_dir;
};

/// Preferences held in memory; records every write in order.
class FakePreferences : public PreferencesService
{
    Q_OBJECT
public:
    using PreferencesService::PreferencesService;

    QCoro::Task<> load() override
    {
        ++loadCount;
        co_return;
    }
    std::optional<QVariant> value(const QString &key) const override
    {
        const auto it = values.constFind(key);
        return it == values.constEnd() ? std::nullopt : std::optional<QVariant>(*it);
    }
    QCoro::Task<bool> setValue(const QString &key, const QVariant &value) override
    {
        values.insert(key, value);
        writes.append({ key, value });
        co_return !failWrites;
    }
    QCoro::Task<bool> remove(const QString &key) override
    {
        values.remove(key);
        writes.append({ key, QVariant() });
        co_return true;
    }

    QHash<QString, QVariant> values;
    QList<QPair<QString, QVariant>> writes;
    int loadCount = 0;
    bool failWrites = false;
};

/// A credential store in memory; optionally answers only after the test releases it.
class FakeCredentialStore : public CredentialStore
{
    Q_OBJECT
public:
    using CredentialStore::CredentialStore;

    QCoro::Task<std::optional<QString>> read(const QString &key) override
    {
        ++readCount;
        if (holdReads)
            co_await qCoro(this, &FakeCredentialStore::readsReleased);
        const auto it = entries.constFind(key);
        co_return it == entries.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    QCoro::Task<bool> write(const QString &key, const QString &value) override
    {
        entries.insert(key, value);
        co_return true;
    }
    QCoro::Task<bool> remove(const QString &key) override
    {
        entries.remove(key);
        co_return true;
    }
    bool isMemoryOnly() const override { return memoryOnly; }
    /// Answers the reads held so far (a keyring that was slow to unlock).
    void releaseReads()
    {
        holdReads = false;
        Q_EMIT readsReleased();
    }

    QHash<QString, QString> entries;
    /// Reads wait for releaseReads().
    bool holdReads = false;
    int readCount = 0;
    /// Acts as a store without a keyring: what is written lasts for this run only.
    bool memoryOnly = false;

Q_SIGNALS:
    void readsReleased();
};

/// A window manager without a window: "after the next frame" runs when the test draws a frame.
class FakeWindowManager : public WindowManagerService
{
    Q_OBJECT
public:
    using WindowManagerService::WindowManagerService;

    QCoro::Task<> ensureInitialized() override
    {
        calls.append(QStringLiteral("ensureInitialized"));
        co_return;
    }
    QCoro::Task<> waitUntilReadyToShow(std::function<QCoro::Task<>()> step) override
    {
        calls.append(QStringLiteral("waitUntilReadyToShow"));
        co_await step();
    }
    QCoro::Task<> show() override
    {
        calls.append(QStringLiteral("show"));
        co_return;
    }
    QCoro::Task<> focus() override
    {
        calls.append(QStringLiteral("focus"));
        co_return;
    }
    void afterNextFrame(QObject *, std::function<void()> callback) override
    {
        pendingFrames.append(std::move(callback));
    }
    QQuickView *view() const override { return nullptr; }

    /// Draws a frame: runs every callback waiting for one.
    void drawFrame()
    {
        const auto pending = std::exchange(pendingFrames, {});
        for (const auto &callback : pending)
            callback();
    }

    QStringList calls;
    QList<std::function<void()>> pendingFrames;
};

/// Random numbers from a script; falls back to 0 when the script has run out.
class FakeRandom : public Random
{
public:
    int nextInt(int bound) override
    {
        const int v = ints.isEmpty() ? 0 : ints.takeFirst();
        return bound <= 0 ? 0 : v % bound;
    }
    double nextDouble() override { return doubles.isEmpty() ? 0.0 : doubles.takeFirst(); }

    QList<int> ints;
    QList<double> doubles;
};

} // namespace quendra::test
