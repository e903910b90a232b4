// Developer aid: renders one QML scene that uses the Quendra module and saves it as a PNG.
//   quendra-qml-preview SCENE.qml OUT.png [DELAY_MS]
// A file SCENE.json beside the scene ({"points": 1250, "todos": [ …task JSON… ], "user": {…},
// "pool": [ …reward texts… ], "rewardItems": [ …reward JSON… ], "tips": [ …tip JSON… ],
// "templates": [ …template JSON… ]}) fills a task store, the signed-in user, a reward store and a
// template store for the scene. QUENDRA_PREVIEW_FRAMES=FROM:TO (ms after showing) prints
// the intervals between the frames presented in that window. QUENDRA_PREVIEW_SKIP=AT:MS moves the
// app's monotonic clock MS ahead at AT ms after start (a step left unstruck for minutes).
// QUENDRA_AI_* settings in the environment point the AI client at a local answer server.
#include "ai/ai_helper.h"
#include "ai/decomposition_runner.h"
#include "controllers/reward_controller.h"
#include "controllers/store_registry.h"
#include "controllers/todo_controller.h"
#include "controllers/todo_template_controller.h"
#include "global_config.h"
#include "installation_settings.h"
#include "markdown/markdown_document.h"
#include "platform/clock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

/// Registers a task store filled from the scene's JSON file, when there is one.
std::unique_ptr<quendra::TodoController> loadDemoStore(const QString &scene)
{
    const QFileInfo info(scene);
    QFile file(info.absolutePath() + u'/' + info.completeBaseName() + u".json"_s);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    auto store = std::make_unique<quendra::TodoController>(nullptr);
    quendra::TodoList todos;
    const QJsonArray items = root.value("todos"_L1).toArray();
    for (const QJsonValue &item : items)
        todos.append(quendra::Todo::fromJson(item.toObject()));
    store->todosModel()->replaceAll(todos);
    store->setPoints(root.value("points"_L1).toInteger());
    QList<quendra::Tip> tips;
    for (const QJsonValue &tip : root.value("tips"_L1).toArray())
        tips.append(quendra::Tip::fromJson(tip.toObject()));
    store->setTips(tips);
    if (!tips.isEmpty()) {
        store->setCurrentTipIndex(0);
        store->setIsTipVisible(true);
    }
    if (root.contains("user"_L1))
        quendra::GlobalConfig::instance().setCurrentUser(quendra::User::fromJson(root.value("user"_L1).toObject()));
    quendra::StoreRegistry::instance().put(store.get());
    return store;
}

/// Registers a reward store with the pool and inventory of the scene's JSON file, when it has them.
std::unique_ptr<quendra::RewardController> loadDemoRewards(const QString &scene)
{
    const QFileInfo info(scene);
    QFile file(info.absolutePath() + u'/' + info.completeBaseName() + u".json"_s);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (!root.contains("pool"_L1) && !root.contains("rewardItems"_L1))
        return nullptr;
    auto store = std::make_unique<quendra::RewardController>(nullptr);
    if (root.contains("pool"_L1)) {
        quendra::RewardPool pool;
        for (const QJsonValue &text : root.value("pool"_L1).toArray())
            pool.rewards.append(text.toString());
        store->setRewardPool(pool);
    }
    QList<quendra::RewardItem> items;
    for (const QJsonValue &item : root.value("rewardItems"_L1).toArray())
        items.append(quendra::RewardItem::fromJson(item.toObject()));
    store->rewardItemsModel()->replaceAll(items);
    quendra::StoreRegistry::instance().put(store.get());
    return store;
}

/// Registers a template store with the templates of the scene's JSON file, when it has them.
std::unique_ptr<quendra::TodoTemplateController> loadDemoTemplates(const QString &scene)
{
    const QFileInfo info(scene);
    QFile file(info.absolutePath() + u'/' + info.completeBaseName() + u".json"_s);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (!root.contains("templates"_L1))
        return nullptr;
    auto store = std::make_unique<quendra::TodoTemplateController>(nullptr);
    quendra::MyDataResponse data;
    for (const QJsonValue &t : root.value("templates"_L1).toArray())
        data.todoTemplates.append(quendra::TodoTemplate::fromJson(t.toObject()));
    store->applySnapshot(data);
    quendra::StoreRegistry::instance().put(store.get());
    return store;
}

/// The system clock, with monotonic time moved ahead on request.
class SkippingClock : public quendra::Clock
{
public:
    explicit SkippingClock(quendra::Clock &real)
        : m_real(real)
    { }
    quendra::DateTime now() const override { return m_real.now(); }
    qint64 monotonicMs() const override { return m_real.monotonicMs() + m_aheadMs; }
    quendra::Timer *createTimer(QObject *parent) override { return m_real.createTimer(parent); }
    void skip(qint64 ms) { m_aheadMs += ms; }

private:
    quendra::Clock &m_real;
    qint64 m_aheadMs = 0;
};

/// Frame intervals presented between two moments, printed when the preview ends.
struct FrameLog
{
    qint64 fromMs = -1;
    qint64 toMs = -1;
    QElapsedTimer clock;
    QList<qint64> presentedUs;

    void print() const
    {
        QList<qint64> gaps;
        for (qsizetype i = 1; i < presentedUs.size(); ++i)
            gaps.append(presentedUs.at(i) - presentedUs.at(i - 1));
        if (gaps.isEmpty()) {
            std::fprintf(stderr, "frames: none presented in %lld..%lld ms\n", fromMs, toMs);
            return;
        }
        QList<qint64> sorted = gaps;
        std::sort(sorted.begin(), sorted.end());
        qint64 sum = 0;
        for (qint64 g : gaps)
            sum += g;
        const auto at = [&sorted](double q) {
            return sorted.at(std::min<qsizetype>(sorted.size() - 1, qsizetype(q * sorted.size())));
        };
        const int over17 = int(std::count_if(gaps.begin(), gaps.end(), [](qint64 g) { return g > 17'000; }));
        const int over33 = int(std::count_if(gaps.begin(), gaps.end(), [](qint64 g) { return g > 33'400; }));
        for (qsizetype i = 1; i < presentedUs.size(); ++i) {
            if (presentedUs.at(i) - presentedUs.at(i - 1) > 17'000)
                std::fprintf(stderr, "  long frame ending at %.1f ms: %.2f ms\n", presentedUs.at(i) / 1000.0,
                    (presentedUs.at(i) - presentedUs.at(i - 1)) / 1000.0);
        }
        std::fprintf(stderr,
            "frames %lld..%lld ms: %lld frames, mean interval %.2f ms (%.1f fps), median %.2f, p95 %.2f, "
            "p99 %.2f, max %.2f ms; %d over 17 ms, %d over 33.4 ms\n",
            fromMs, toMs, qint64(presentedUs.size()), sum / 1000.0 / gaps.size(), 1e6 * gaps.size() / double(sum),
            at(0.5) / 1000.0, at(0.95) / 1000.0, at(0.99) / 1000.0, sorted.last() / 1000.0, over17, over33);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Touch the application library so the linker keeps it and its QML module registers.
    qRegisterMetaType<quendra::MarkdownDocument *>();
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: quendra-qml-preview SCENE.qml OUT.png [DELAY_MS]\n");
        return 2;
    }
    auto store = loadDemoStore(args.at(1));
    auto rewards = loadDemoRewards(args.at(1));
    auto templates = loadDemoTemplates(args.at(1));
    // QUENDRA_PREVIEW_COMPLETED="600,4000": tasks completed that many seconds ago, for scenes
    // that read them (the combo countdown).
    const QString completed = qEnvironmentVariable("QUENDRA_PREVIEW_COMPLETED");
    if (!completed.isEmpty()) {
        if (!store) {
            store = std::make_unique<quendra::TodoController>(nullptr);
            quendra::StoreRegistry::instance().put(store.get());
        }
        quendra::TodoList list = store->todosModel()->items();
        for (const QString &secs : completed.split(u',')) {
            auto todo = std::make_shared<quendra::Todo>();
            todo->id = 100000 + list.size();
            todo->completeTime = quendra::Clock::instance().now().addSecs(-secs.trimmed().toLongLong());
            list.append(todo);
        }
        store->todosModel()->replaceAll(list);
    }

    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (env.contains(u"QUENDRA_AI_MINIMAX_URL"_s)) {
        quendra::GlobalConfig::instance().setSettings(quendra::InstallationSettings::load(QString(), env));
        quendra::AiHelper::reloadApiConfigs();
    }
    // Focus mode and the detail screen split steps through the runner.
    std::unique_ptr<quendra::DecompositionRunner> runner;
    if (store)
        runner = std::make_unique<quendra::DecompositionRunner>(store.get());
    SkippingClock clock(quendra::Clock::instance());
    quendra::Clock::setInstance(&clock);
    const QStringList skip = env.value(u"QUENDRA_PREVIEW_SKIP"_s).split(u':');
    if (skip.size() == 2)
        QTimer::singleShot(skip.at(0).toInt(), [&clock, ms = skip.at(1).toLongLong()] { clock.skip(ms); });

    QQuickView view;
    view.engine()->addImportPath(u"qrc:/qt/qml"_s);
    view.setResizeMode(QQuickView::SizeViewToRootObject);

    FrameLog frames;
    const QStringList window = qEnvironmentVariable("QUENDRA_PREVIEW_FRAMES").split(u':');
    if (window.size() == 2) {
        frames.fromMs = window.at(0).toLongLong();
        frames.toMs = window.at(1).toLongLong();
        QObject::connect(
            &view, &QQuickWindow::frameSwapped, &view,
            [&frames] {
                const qint64 us = frames.clock.nsecsElapsed() / 1000;
                if (us >= frames.fromMs * 1000 && us <= frames.toMs * 1000)
                    frames.presentedUs.append(us);
            },
            Qt::DirectConnection);
    }

    view.setSource(QUrl::fromLocalFile(args.at(1)));
    if (view.status() != QQuickView::Ready) {
        for (const QQmlError &error : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 1;
    }
    view.show();
    frames.clock.start();
    const QString out = args.at(2);
    QTimer::singleShot(args.value(3, u"1500"_s).toInt(), &view, [&view, &frames, out] {
        const bool saved = view.grabWindow().save(out);
        std::fprintf(stderr, "%s %s\n", saved ? "saved" : "failed to save", qPrintable(out));
        if (frames.fromMs >= 0)
            frames.print();
        QGuiApplication::exit(saved ? 0 : 1);
    });
    const int rc = app.exec();
    quendra::StoreRegistry::instance().clear();
    quendra::Clock::setInstance(nullptr);
    return rc;
}
