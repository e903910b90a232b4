#pragma once

#include <QObject>

namespace quendra {

class AuthController;
class CelebrationDirector;
class DecompositionRunner;
class RewardController;
class SnapshotSync;
class TodoController;
class TodoTemplateController;

/// The four application-wide stores, the snapshot sync between them and the backend, and the
/// celebrations of their payouts, made in the fixed order and wired to each other once, here.
class AppStores : public QObject
{
    Q_OBJECT
public:
    explicit AppStores(QObject *parent = nullptr);

    AuthController *const auth;
    TodoController *const todos;
    RewardController *const rewards;
    TodoTemplateController *const templates;
    SnapshotSync *const sync;
    CelebrationDirector *const celebrations;
    /// Task break-downs, which outlive the screen that starts them.
    DecompositionRunner *const decompositions;

private:
    void forgetAccount();
};

} // namespace quendra
