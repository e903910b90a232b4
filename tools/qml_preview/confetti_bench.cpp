// Developer aid: measures frame intervals while confetti bursts run over a screen-like scene.
//   quendra-confetti-bench [PARTICLES] [TICKS] [BURSTS]
// Run it under Xvfb, with QT_QUICK_BACKEND=software for the software renderer.
#include "features/celebrations/confetti_burst.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Roughly what a screen holds: cards, text and a list.
const char *kScene = R"(
import QtQuick
Rectangle {
    width: 420; height: 820; color: "#F9FBFE"
    Column {
        anchors.fill: parent; anchors.margins: 16; spacing: 12
        Repeater {
            model: 9
            Rectangle {
                width: parent.width; height: 72; radius: 16; color: "white"
                border.color: "#DCE5F1"
                Text { x: 16; y: 14; text: "任务 " + index + " · 写周报的第一段"; font.pixelSize: 16; color: "#0F172A" }
                Text { x: 16; y: 42; text: "预计 25 分钟"; font.pixelSize: 12; color: "#64748B" }
            }
        }
    }
}
)";

// Nearest-rank percentile for p from 0 to 1; values is taken by copy because it gets sorted. With
// 5 values and p = 0.95 the index is 0.95 * 4 + 0.5 = 4.3, cut to 4, the largest. An empty list
// gives 0.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The defaults apply only to missing arguments; text that isn't a number becomes 0.
    const int particles = args.value(1, u"299"_s).toInt();
    const int ticks = args.value(2, u"300"_s).toInt();
    const int bursts = args.value(3, u"3"_s).toInt();

    QQuickView view;
    QQmlComponent component(view.engine());
    component.setData(kScene, QUrl(u"bench.qml"_s));
    auto *scene = qobject_cast<QQuickItem *>(component.create());
    if (!scene) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    view.setContent(QUrl(), &component, scene);
    view.resize(420, 820);
    view.show();

    bool measuring = false;
    std::vector<double> intervals;
    std::vector<double> costs; // synchronising and rendering one frame
    qint64 syncStart = -1;
    QElapsedTimer clock;
    // The scene graph may emit these signals on its own render thread. A direct connection reads
    // the clock at that moment, where a queued one would add the wait for the GUI thread.
    QObject::connect(
        &view, &QQuickWindow::beforeSynchronizing, &view, [&] { syncStart = clock.nsecsElapsed(); },
        Qt::DirectConnection);
    QObject::connect(
        &view, &QQuickWindow::afterRendering, &view,
        [&] {
            if (measuring && syncStart >= 0)
                costs.push_back(double(clock.nsecsElapsed() - syncStart) / 1e6);
        },
        Qt::DirectConnection);
    // -1 means there is no earlier frame to measure from.
    qint64 last = -1;
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [&] {
            // Each interval runs from one swap to the next, so a burst with n swaps while
            // measuring adds n - 1 intervals.
            const qint64 now = clock.nsecsElapsed();
            if (measuring && last >= 0)
                intervals.push_back(double(now - last) / 1e6);
            last = now;
        },
        Qt::DirectConnection);

    int remaining = bursts;
    // Runs the bursts one after another, then prints the totals. It is a std::function so that the
    // body can pass itself to the timer. With 3 bursts, the first three calls see 3, 2 and 1 and
    // launch; the fourth sees 0, reports and quits. The captured locals belong to main and outlive
    // the event loop.
    std::function<void()> next = [&] {
        if (remaining-- == 0) {
            const char *api
                = view.rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software" : "rhi";
            double sum = 0;
            for (double v : intervals)
                sum += v;
            // With no intervals the mean is 0, and the frame rate below then prints as 0.0 instead
            // of dividing by zero.
            const double mean = intervals.empty() ? 0 : sum / double(intervals.size());
            const auto slow = std::count_if(intervals.begin(), intervals.end(), [](double v) { return v > 20.0; });
            std::printf("renderer=%s particles=%d ticks=%d bursts=%d frames=%zu mean=%.2fms (%.1f fps) p50=%.2fms "
                        "p95=%.2fms p99=%.2fms max=%.2fms frames>20ms=%lld | sync+render p50=%.2fms p95=%.2fms "
                        "max=%.2fms\n",
                api, particles, ticks, bursts, intervals.size(), mean, mean > 0 ? 1000.0 / mean : 0.0,
                percentile(intervals, 0.5), percentile(intervals, 0.95), percentile(intervals, 0.99),
                percentile(intervals, 1.0), qlonglong(slow), percentile(costs, 0.5), percentile(costs, 0.95),
                percentile(costs, 1.0));
            QGuiApplication::quit();
            return;
        }
        quendra::ConfettiOptions options;
        options.particleCount = particles;
        options.angle = 105;
        options.spread = 125;
        options.origin = QPointF(0.5, 0.6);
        options.ticks = ticks;
        auto *burst = quendra::ConfettiBurst::launch(scene, options);
        // Forgets the last swap before this burst, so the pause between bursts isn't counted as
        // one long frame.
        last = -1;
        measuring = true;
        // Measuring stops as soon as the burst ends, and the 200 ms pause separates it from the
        // next one or from the report.
        QObject::connect(burst, &quendra::ConfettiBurst::finished, &view, [&] {
            measuring = false;
            QTimer::singleShot(200, &view, next);
        });
    };
    // The clock must run before the event loop delivers frames, since the handlers above read it.
    // The 500 ms delay keeps window start-up out of the figures.
    clock.start();
    QTimer::singleShot(500, &view, next);
    return app.exec();
}
